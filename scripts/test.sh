#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test headless; then builds the Qt-free
# libraries and their tests once more in build-sanitize/ with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs those; last cross-builds for Windows in build-windows/
# and runs those tests under Wine (scripts/build-windows.sh --test). Exits non-zero when any
# fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
glyphora_install_packages "${GLYPHORA_BUILD_PACKAGES[@]}" "${GLYPHORA_PACKAGING_PACKAGES[@]}" \
    "${GLYPHORA_TEST_PACKAGES[@]}" "${GLYPHORA_WINDOWS_PACKAGES[@]}"
glyphora_build_all
cd "$GLYPHORA_BUILD"
ctest --output-on-failure -j "$(nproc)"

sanitize="$GLYPHORA_ROOT/build-sanitize"
cmake -S "$GLYPHORA_ROOT" -B "$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGLYPHORA_GUI=OFF -DGLYPHORA_SANITIZE=ON -DGLYPHORA_BUILD_BENCH=OFF
cmake --build "$sanitize" -j "$(nproc)"
cd "$sanitize"
UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$(nproc)"

"$GLYPHORA_ROOT/scripts/build-windows.sh" --test
