#!/usr/bin/env bash
# End to end: after a colour was chosen by double-clicking a gap and then from the context menu,
# one request to close from the window manager (what its close button sends) ends the program.
#   close_e2e.sh PROGRAM
set -euo pipefail

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

start_display
start_program
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
sleep 0.5

# Picks a colour in the real colour dialog, typed as HTML.
choose_colour() {
    wait_window "Select Color" >/dev/null
    xdotool key alt+h
    xdotool key ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Select Color$' >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    fail "the colour dialog stayed open"
}

click_inner 61 30 1 2
choose_colour "#ff8000"
click_inner 61 30 3
sleep 0.5
xdotool key c
choose_colour "#0080ff"
sleep 0.5

# One close request, through the window manager.
wmctrl -i -c "$WID"
wait_program_end "one request to close"
grep -q '"sbTranslation_Color"="16744448"' "$WORK/home/.config/glyphora/registry.reg" ||
    fail "the store at close did not keep the colour: $(cat "$WORK/home/.config/glyphora/registry.reg")"
