#!/usr/bin/env bash
# The Windows packages signed and unsigned: with a throw-away self-signed certificate in
# GLYPHORA_SIGN_CERT and GLYPHORA_SIGN_KEY, scripts/package-windows.sh signs glyphora.exe and
# glyphora-render.exe in the zip, the installer, and the uninstaller that the installer writes
# (installed silently into a Wine prefix made afresh), each verified by osslsigncode against
# that certificate; without them it says in one line that the packages are unsigned, and they
# are; with one of the two it refuses.
#   signing.sh WINDOWS_BUILD
set -euo pipefail

windows=$(cd "${1:?usage: $0 WINDOWS_BUILD}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$(mktemp -d)
trap 'glyphora_wine_stop 2>/dev/null || true; rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")

verified() {
    osslsigncode verify -CAfile "$WORK/cert.pem" -in "$1" >"$WORK/verify.log" 2>&1
}

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Glyphora signing test" \
    -addext extendedKeyUsage=codeSigning -keyout "$WORK/key.pem" -out "$WORK/cert.pem" \
    2>"$WORK/openssl.log" || fail "no certificate: $(cat "$WORK/openssl.log")"

# 1. Signed.
GLYPHORA_SIGN_CERT="$WORK/cert.pem" GLYPHORA_SIGN_KEY="$WORK/key.pem" \
    "$root/scripts/package-windows.sh" "$windows" "$WORK/signed" >"$WORK/signed.log" ||
    fail "the signed packing failed: $(cat "$WORK/signed.log")"
grep -q Unsigned "$WORK/signed.log" && fail "a signed packing says it is unsigned"
mkdir "$WORK/zip"
(cd "$WORK/zip" && unzip -q "$WORK/signed/glyphora-$version-win64.zip")
for file in "$WORK/zip/glyphora-$version-win64/glyphora.exe" \
    "$WORK/zip/glyphora-$version-win64/glyphora-render.exe" \
    "$WORK/signed/glyphora-$version-setup.exe"; do
    verified "$file" || fail "$(basename "$file") is not signed: $(tail -n 3 "$WORK/verify.log")"
done
mkdir -p "$WORK/wine"
# shellcheck source=../../scripts/wine-env.sh
source "$root/scripts/wine-env.sh" "$WORK/wine"
wine "$WORK/signed/glyphora-$version-setup.exe" /S "/D=Z:${WORK//\//\\}\\installed" \
    </dev/null >/dev/null 2>&1 || fail "the signed installer did not install"
verified "$WORK/installed/uninstall.exe" ||
    fail "the uninstaller is not signed: $(tail -n 3 "$WORK/verify.log")"
verified "$WORK/installed/glyphora.exe" || fail "the installed glyphora.exe is not signed"

# 2. Unsigned, and said so in one line.
env -u GLYPHORA_SIGN_CERT -u GLYPHORA_SIGN_KEY \
    "$root/scripts/package-windows.sh" "$windows" "$WORK/unsigned" >"$WORK/unsigned.log" ||
    fail "the unsigned packing failed"
[ "$(grep -c Unsigned "$WORK/unsigned.log")" = 1 ] ||
    fail "the unsigned packing does not say so: $(cat "$WORK/unsigned.log")"
! verified "$WORK/unsigned/glyphora-$version-setup.exe" || fail "the unsigned installer is signed"

# 3. A certificate without its key is refused, and nothing is packed.
status=0
env -u GLYPHORA_SIGN_KEY GLYPHORA_SIGN_CERT="$WORK/cert.pem" \
    "$root/scripts/package-windows.sh" "$windows" "$WORK/half" >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "a certificate without a key gave status $status"
[ ! -e "$WORK/half/glyphora-$version-setup.exe" ] || fail "a half-given signing still packed"
echo "1 passed, 0 failed"
