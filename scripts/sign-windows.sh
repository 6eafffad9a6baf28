#!/usr/bin/env bash
# Signs Windows programs in place with osslsigncode (Authenticode, SHA-256), with the
# certificate and key that GLYPHORA_SIGN_CERT and GLYPHORA_SIGN_KEY name (PEM or DER files; the
# certificate file may hold the chain). GLYPHORA_SIGN_TIMESTAMP, when set, names a time-stamping
# server, so that the signature stays valid after the certificate expires.
#   scripts/sign-windows.sh FILE...
set -euo pipefail

: "${GLYPHORA_SIGN_CERT:?names no certificate}" "${GLYPHORA_SIGN_KEY:?names no key}"
timestamp=()
if [ -n "${GLYPHORA_SIGN_TIMESTAMP:-}" ]; then
    timestamp=(-ts "$GLYPHORA_SIGN_TIMESTAMP")
fi
for file in "$@"; do
    # Beside the file and then in its place: an interrupted signing leaves the file unsigned,
    # never cut short.
    osslsigncode sign -certs "$GLYPHORA_SIGN_CERT" -key "$GLYPHORA_SIGN_KEY" -h sha256 \
        -n Glyphora "${timestamp[@]}" -in "$file" -out "$file.signed" >/dev/null
    mv "$file.signed" "$file"
done
