#!/usr/bin/env bash
# Makes the Debian package glyphora_VERSION_ARCH.deb.
#   scripts/package-deb.sh [BUILD_DIR [OUTPUT_DIR]]
# BUILD_DIR (default build-deb/) is configured when it is new, without tests or benchmarks, and
# an existing one is used as it is configured; the package goes to OUTPUT_DIR (default the
# build folder). Sets up what building needs, as root, like run.sh.
set -euo pipefail

GLYPHORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR=$(realpath -m "${1:-$GLYPHORA_ROOT/build-deb}")
OUTPUT_DIR=$(realpath -m "${2:-$BUILD_DIR}")

# shellcheck source=setup.sh
source "$GLYPHORA_ROOT/scripts/setup.sh"
glyphora_install_packages "${GLYPHORA_BUILD_PACKAGES[@]}" "${GLYPHORA_PACKAGING_PACKAGES[@]}"
glyphora_build_program "$BUILD_DIR" glyphora_installed_files

mkdir -p "$OUTPUT_DIR"
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$OUTPUT_DIR/cpack" >"$OUTPUT_DIR/cpack.log" ||
    { cat "$OUTPUT_DIR/cpack.log" >&2; exit 1; }
deb=$(find "$OUTPUT_DIR/cpack" -maxdepth 1 -name 'glyphora_*.deb')
mv "$deb" "$OUTPUT_DIR/"
rm -rf "$OUTPUT_DIR/cpack" "$OUTPUT_DIR/cpack.log"
echo "$OUTPUT_DIR/$(basename "$deb")"
