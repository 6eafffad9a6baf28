#!/usr/bin/env bash
# What run.sh, test.sh and package-deb.sh share, sourced by each: the Debian 12 packages that
# building, packaging and testing Glyphora need, their installation, and the builds.
set -euo pipefail

GLYPHORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GLYPHORA_BUILD="$GLYPHORA_ROOT/build"

# Building and running the program (icoutils packs the icon of the Windows build; the case
# tables are generated from unicode-data's Unicode Character Database).
GLYPHORA_BUILD_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev libxcb1-dev libpng-dev librsvg2-bin icoutils fonts-dejavu-core
    unicode-data
)
# Making the Debian package: dependencies from the binaries.
GLYPHORA_PACKAGING_PACKAGES=(dpkg-dev file)
# The tests and benchmarks: the package checked, the program driven in X servers and under a
# Wayland compositor.
GLYPHORA_TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils imagemagick openbox wmctrl
    lintian appstream desktop-file-utils man-db
    weston xwayland qt6-wayland
)

# The Windows build: the MinGW-w64 cross compiler (posix thread model), GoogleTest's sources to
# build for it, Wine to run its tests and the program, zip and NSIS for the packages,
# osslsigncode to sign them when a certificate is given (openssl and unzip for its test).
GLYPHORA_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 googletest wine wine64 zip ninja-build
    nsis osslsigncode openssl unzip
)

glyphora_missing_packages() {
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$p"
        fi
    done
}

# Installs those of the given packages that are missing.
glyphora_install_packages() {
    local missing
    mapfile -t missing < <(glyphora_missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "These Debian packages are missing: ${missing[*]}" >&2
        echo "Install them as root with:  apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

# glyphora_build_program BUILD_DIR TARGET...: builds only the targets named. A new build folder
# is configured without tests and benchmarks; an existing one keeps its configuration.
glyphora_build_program() {
    local dir=$1
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$GLYPHORA_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DGLYPHORA_BUILD_TESTS=OFF -DGLYPHORA_BUILD_BENCH=OFF
    fi
    cmake --build "$dir" -j "$(nproc)" --target "$@"
}

# Configures build/ with everything and builds it all.
glyphora_build_all() {
    cmake -S "$GLYPHORA_ROOT" -B "$GLYPHORA_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DGLYPHORA_BUILD_TESTS=ON -DGLYPHORA_BUILD_BENCH=ON
    cmake --build "$GLYPHORA_BUILD" -j "$(nproc)"
}
