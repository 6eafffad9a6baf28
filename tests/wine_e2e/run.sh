#!/usr/bin/env bash
# Builds what the end-to-end tests under Wine need in a Windows build (build-windows/ by
# default) and runs them through ctest, each within its time limit. The saved translation is
# compared with the Linux build's glyphora-render when that build has it (build/ by default).
#   tests/wine_e2e/run.sh [WINDOWS_BUILD]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
windows=${1:-$root/build-windows}
cmake --build "$windows" --target glyphora glyphora-render glyphora_wine_probe -j2
cd "$windows"
ctest -L wine_e2e --output-on-failure
