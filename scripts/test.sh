#!/usr/bin/env bash
# Sets up what is missing, builds everything, and runs every test headless. Exits non-zero when
# any fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
glyphora_install_packages "${GLYPHORA_BUILD_PACKAGES[@]}" "${GLYPHORA_PACKAGING_PACKAGES[@]}" \
    "${GLYPHORA_TEST_PACKAGES[@]}"
glyphora_build_all
cd "$GLYPHORA_BUILD"
ctest --output-on-failure -j "$(nproc)"
