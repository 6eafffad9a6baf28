#!/usr/bin/env bash
# End to end: the system's request to end the program, SIGTERM (a desktop's logout, `kill`) or
# SIGHUP (the session going), stores the settings as a close does and ends the program with exit
# code 0; before, the text typed since the start was lost. Each signal gets a fresh settings
# folder and a text of its own typed into the window.
#   end_signals_e2e.sh PROGRAM
set -euo pipefail

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

REGISTRY="$WORK/home/.config/glyphora/registry.reg"

# Typed in full when cell 7 shows the last character and cell 8, a letter of the default text,
# the background.
typed() {
    shot
    BACKGROUND=$(pixel "$WORK/shot.png" 3 3)
    at_least "$(ink 7)" 0.05 && at_least 0 "$(ink 8)"
}

start_display
for case in "TERM:TERM 77" "HUP:HUP 777"; do
    signal=${case%%:*}
    text=${case#*:}
    rm -rf "${WORK:?}/home"
    start_program
    xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 30 "$text"
    for _ in $(seq 50); do
        typed && break
        sleep 0.1
    done
    typed || fail "SIG$signal: the cells do not show \"$text\" after typing"

    kill -s "$signal" "$APP_PID"
    wait_program_end "SIG$signal"
    [ -f "$REGISTRY" ] || fail "SIG$signal: nothing was stored"
    grep -Fqx "\"txtText_Text\"=\"$text\"" "$REGISTRY" ||
        fail "SIG$signal: the settings do not hold the text: $(grep -F txtText_Text "$REGISTRY")"
done
echo "2 passed, 0 failed"
