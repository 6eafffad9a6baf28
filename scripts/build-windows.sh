#!/usr/bin/env bash
# Cross-builds Glyphora for 64-bit Windows on Debian 12 into build-windows/ and packs it there
# with scripts/package-windows.sh: the portable zip and the installer, signed when
# GLYPHORA_SIGN_CERT and GLYPHORA_SIGN_KEY name a certificate and its key.
#
#   scripts/build-windows.sh          build and pack
#   scripts/build-windows.sh --test   also build the tests and run them under Wine (ctest)
#
# The default pictures are drawn by glyphora_make_glyphs, and the case tables written by
# glyphora_make_unicode_tables, built for this machine: in build/ when that folder is configured
# (scripts/test.sh makes it), else in build-windows/host/. Fails when
# a built .exe needs a DLL that Windows does not ship.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

run_tests=0
case "${1:-}" in
--test) run_tests=1 ;;
"") ;;
*)
    echo "usage: $0 [--test]" >&2
    exit 2
    ;;
esac

glyphora_install_packages "${GLYPHORA_BUILD_PACKAGES[@]}" "${GLYPHORA_WINDOWS_PACKAGES[@]}"

windows="$GLYPHORA_ROOT/build-windows"
jobs="$(nproc)"

# The build machine's tools.
if [ -f "$GLYPHORA_BUILD/CMakeCache.txt" ]; then
    host="$GLYPHORA_BUILD"
else
    host="$windows/host"
    if [ ! -f "$host/CMakeCache.txt" ]; then
        cmake -S "$GLYPHORA_ROOT" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DGLYPHORA_GUI=OFF -DGLYPHORA_BUILD_TESTS=OFF -DGLYPHORA_BUILD_BENCH=OFF
    fi
fi
cmake --build "$host" -j "$jobs" --target glyphora_make_glyphs glyphora_make_unicode_tables

tests=OFF
[ "$run_tests" -eq 1 ] && tests=ON
cmake -S "$GLYPHORA_ROOT" -B "$windows" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$GLYPHORA_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLYPHORA_HOST_TOOLS_DIR="$host" \
    -DGLYPHORA_GUI=ON -DGLYPHORA_BUILD_TESTS="$tests" -DGLYPHORA_BUILD_BENCH=OFF
cmake --build "$windows" -j "$jobs"

# Windows itself ships these; anything else (the C++ runtime's DLLs, say) would have to travel
# with the .exe, which is linked statically so that it need not. The programs of a Wine prefix,
# under its drive_c, are Wine's, not ours.
system_dlls='^(kernel32|user32|gdi32|comdlg32|advapi32|shell32|comctl32|ole32|oleaut32|uxtheme|msvcrt|ws2_32|bcrypt|shlwapi|version)\.dll$'
mapfile -t programs < <(find "$windows" -name '*.exe' -not -path "*/drive_c/*" \
    -not -path "$windows/host/*")
for exe in "${programs[@]}"; do
    while read -r dll; do
        if ! printf '%s\n' "$dll" | tr '[:upper:]' '[:lower:]' | grep -Eq "$system_dlls"; then
            echo "$exe needs $dll, which Windows does not ship" >&2
            exit 1
        fi
    done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
done

"$GLYPHORA_ROOT/scripts/package-windows.sh" "$windows"

if [ "$run_tests" -eq 1 ]; then
    source "$GLYPHORA_ROOT/scripts/wine-env.sh" "$windows"
    status=0
    (cd "$windows" && ctest --output-on-failure -j "$jobs") || status=$?
    glyphora_wine_stop
    exit "$status"
fi
