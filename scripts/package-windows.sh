#!/usr/bin/env bash
# Packs a Windows build (scripts/build-windows.sh runs this after building) into OUT_DIR
# (the build folder by default):
#   glyphora-<version>-win64.zip   one folder glyphora-<version>-win64 holding glyphora.exe and
#                                  glyphora-render.exe (stripped), img\, README.txt and LICENSE
#   glyphora-<version>-setup.exe   the installer of the same files (packaging/windows/)
# When GLYPHORA_SIGN_CERT and GLYPHORA_SIGN_KEY name a certificate and its key, both programs,
# the installer and its uninstaller are signed (scripts/sign-windows.sh); otherwise one line
# says that the packages are unsigned.
#   scripts/package-windows.sh WINDOWS_BUILD [OUT_DIR]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
windows="$(cd "${1:?usage: $0 WINDOWS_BUILD [OUT_DIR]}" && pwd)"
out="${2:-$windows}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

if [ ! -f "$windows/glyphora.exe" ]; then
    echo "No glyphora.exe in this tree (its toolkit is not built yet): nothing to pack"
    exit 0
fi

sign=()
if [ -n "${GLYPHORA_SIGN_CERT:-}" ] || [ -n "${GLYPHORA_SIGN_KEY:-}" ]; then
    for file in "${GLYPHORA_SIGN_CERT:-}" "${GLYPHORA_SIGN_KEY:-}"; do
        if [ ! -f "$file" ]; then
            echo "GLYPHORA_SIGN_CERT and GLYPHORA_SIGN_KEY must both name files (not '$file')" >&2
            exit 1
        fi
    done
    sign=("$root/scripts/sign-windows.sh")
else
    echo "Unsigned: set GLYPHORA_SIGN_CERT and GLYPHORA_SIGN_KEY to sign the programs and installer"
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")
stage="$out/package/glyphora-$version-win64"
rm -rf "$out/package"
mkdir -p "$stage"
# The debugging information stays in the build tree; the package holds the program alone.
for exe in glyphora.exe glyphora-render.exe; do
    x86_64-w64-mingw32-strip -o "$stage/$exe" "$windows/$exe"
done
if [ "${#sign[@]}" -gt 0 ]; then
    "${sign[@]}" "$stage/glyphora.exe" "$stage/glyphora-render.exe"
fi
cp -r "$windows/img" "$stage/img"
cp "$root/LICENSE" "$stage/LICENSE"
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
zip_file="$out/glyphora-$version-win64.zip"
rm -f "$zip_file"
(cd "$out/package" && zip -qr -X "$zip_file" "glyphora-$version-win64")
echo "Packed $zip_file"

# The installer of the same files. The uninstaller deletes the pictures by the names
# installed, so that pictures the user added stay.
pictures="$out/package/uninstall-pictures.nsh"
# shellcheck disable=SC2016 # $INSTDIR is NSIS's
find "$stage/img" -maxdepth 1 -type f -printf '%f\n' | sort | sed 's/\$/$$/g' |
    sed 's/.*/Delete "$INSTDIR\\img\\&"/' >"$pictures"
publisher=$(sed -n 's/.*kCompanyName = "\([^"]*\)".*/\1/p' "$root/resources/version.h.in")
setup="$out/glyphora-$version-setup.exe"
signing=()
if [ "${#sign[@]}" -gt 0 ]; then
    # makensis runs it on the uninstaller before packing that into the installer.
    signing=("-DSIGN_COMMAND=${sign[0]} \"%1\"")
fi
makensis -V2 -DVERSION="$version" -DPUBLISHER="$publisher" -DSTAGE="$stage" \
    -DICON="$windows/resources/windows/icon/glyphora.ico" -DOUTFILE="$setup" \
    -DUNINSTALL_PICTURES="$pictures" "${signing[@]}" "$root/packaging/windows/glyphora.nsi"
if [ "${#sign[@]}" -gt 0 ]; then
    "${sign[@]}" "$setup"
fi
echo "Made $setup"
