#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test headless. Exits non-zero when any fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$GLYPHORA_BUILD"
ctest --output-on-failure -j "$(nproc)"
