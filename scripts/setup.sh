#!/usr/bin/env bash
# Installs what building, running and testing Glyphora needs on Debian 12, then configures and
# builds it in build/. Sourced by run.sh and test.sh.
set -euo pipefail

GLYPHORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GLYPHORA_BUILD="$GLYPHORA_ROOT/build"

GLYPHORA_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils imagemagick openbox
)

glyphora_missing_packages() {
    local p
    for p in "${GLYPHORA_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$p"
        fi
    done
}

glyphora_install_packages() {
    local missing
    mapfile -t missing < <(glyphora_missing_packages)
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

glyphora_build() {
    cmake -S "$GLYPHORA_ROOT" -B "$GLYPHORA_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$GLYPHORA_BUILD" -j "$(nproc)"
}

glyphora_install_packages
glyphora_build
