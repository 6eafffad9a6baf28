#!/usr/bin/env bash
# Cross-builds Glyphora for 64-bit Windows on Debian 12 into build-windows/ and packs
# build-windows/glyphora-<version>-win64.zip: one folder glyphora-<version>-win64 holding
# glyphora.exe and glyphora-render.exe (stripped), img\, README.txt and LICENSE.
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

if [ -f "$windows/glyphora.exe" ]; then
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")
    stage="$windows/package/glyphora-$version-win64"
    rm -rf "$windows/package"
    mkdir -p "$stage"
    # The debugging information stays in the build tree; the package holds the program alone.
    for exe in glyphora.exe glyphora-render.exe; do
        x86_64-w64-mingw32-strip -o "$stage/$exe" "$windows/$exe"
    done
    cp -r "$windows/img" "$stage/img"
    cp "$GLYPHORA_ROOT/LICENSE" "$stage/LICENSE"
    sed 's/$/\r/' >"$stage/README.txt" <<TEXT
Glyphora $version for 64-bit Windows

Glyphora shows a short text as a row of letter pictures. Type up to 40 characters into the
text box and each character appears as the picture file named after it.

Running it: start Glyphora from the Start menu when the installer put it there, or unzip this
folder anywhere and start glyphora.exe, which installs nothing. Keep the folder img beside
glyphora.exe: it holds blank.bmp and one picture per character, each named by
that character followed by .bmp (A.bmp, 7.bmp, &.bmp ...). Draw your own BMP pictures into it,
or into %APPDATA%\\Glyphora\\img, which Glyphora uses instead when that folder exists.

Double-click a cell (Ctrl+S) to save the translation as a BMP file; double-click the
background between the cells (Ctrl+B) to pick the background colour.

glyphora-render.exe makes the same picture from the command line, without a window, as BMP or
PNG, one picture or one per line of its input. In a command prompt:

    glyphora-render "Hello" -o hello.png
    glyphora-render --help

Settings (window position, colour, text) are kept in the registry under
HKEY_CURRENT_USER\\Software\\Quendra\\Korrin\\For Fun\\Glyphora. Delete that key to start
afresh.

Removing it: uninstall Glyphora under Settings, Apps, or delete the unzipped folder. Your
settings and %APPDATA%\\Glyphora stay; delete the key above and that folder to remove them too.

Glyphora is free software under the MIT licence: see LICENSE.
TEXT
    zip_file="$windows/glyphora-$version-win64.zip"
    rm -f "$zip_file"
    (cd "$windows/package" && zip -qr -X "$zip_file" "glyphora-$version-win64")
    echo "Packed $zip_file"

    # The installer of the same files. The uninstaller deletes the pictures by the names
    # installed, so that pictures the user added stay.
    pictures="$windows/package/uninstall-pictures.nsh"
    # shellcheck disable=SC2016 # $INSTDIR is NSIS's
    find "$stage/img" -maxdepth 1 -type f -printf '%f\n' | sort | sed 's/\$/$$/g' |
        sed 's/.*/Delete "$INSTDIR\\img\\&"/' >"$pictures"
    publisher=$(sed -n 's/.*kCompanyName = "\([^"]*\)".*/\1/p' "$GLYPHORA_ROOT/resources/version.h.in")
    setup="$windows/glyphora-$version-setup.exe"
    makensis -V2 -DVERSION="$version" -DPUBLISHER="$publisher" -DSTAGE="$stage" \
        -DICON="$windows/resources/windows/icon/glyphora.ico" -DOUTFILE="$setup" \
        -DUNINSTALL_PICTURES="$pictures" "$GLYPHORA_ROOT/packaging/windows/glyphora.nsi"
    echo "Made $setup"
else
    echo "No glyphora.exe in this tree (its toolkit is not built yet): nothing to pack"
fi

if [ "$run_tests" -eq 1 ]; then
    source "$GLYPHORA_ROOT/scripts/wine-env.sh" "$windows"
    status=0
    (cd "$windows" && ctest --output-on-failure -j "$jobs") || status=$?
    glyphora_wine_stop
    exit "$status"
fi
