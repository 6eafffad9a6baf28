#!/usr/bin/env bash
# Fuzzes the BMP reader: installs clang 14 and its sanitizer runtime when they are missing,
# builds the libFuzzer target in build-fuzz with AddressSanitizer and UndefinedBehaviorSanitizer,
# writes a seed corpus of valid and hostile files with the tests' BMP writer, and runs for the
# given number of seconds (600 by default) on inputs of at most 4 KiB: enough for every header
# with a full colour table and some pixels. Findings land in build-fuzz/artifacts/.
#   fuzz/run.sh [seconds] [more libFuzzer options...]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$root/build-fuzz
seconds=${1:-600}
shift || true

missing=()
command -v clang++-14 >/dev/null 2>&1 || missing+=(clang-14)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "ok installed" ||
    missing+=(libclang-rt-14-dev)
if ((${#missing[@]})); then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    else
        echo "fuzz/run.sh needs these Debian packages: ${missing[*]}" >&2
        echo "install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DGLYPHORA_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j2 --target glyphora_fuzz_bmp_reader glyphora_make_seed_corpus

rm -rf "$build/seeds"
"$build/fuzz/glyphora_make_seed_corpus" "$build/seeds"
mkdir -p "$build/corpus" "$build/artifacts"
exec "$build/fuzz/glyphora_fuzz_bmp_reader" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
    -dict="$here/bmp.dict" -artifact_prefix="$build/artifacts/" -print_final_stats=1 \
    "$@" "$build/corpus" "$build/seeds"
