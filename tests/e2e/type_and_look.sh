#!/usr/bin/env bash
# End to end: starts the built program in its own X server with a window manager, types a text
# into it with xdotool, and checks the cells on screenshots; then closes it with Alt+F4 and
# checks that it ended with exit code 0.
#   type_and_look.sh PROGRAM
set -euo pipefail

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

start_display
start_program

# The colour of cell k's pixels as a list of colours with counts, to compare two cells.
cell_histogram() {
    local x y
    read -r x y < <(cell_xy "$1")
    convert "$WORK/shot.png" -crop "55x55+$x+$y" +repage -format %c histogram:info:- | sort
}

# The window paints the default text's pictures once it is shown.
for _ in $(seq 50); do
    shot
    BACKGROUND=$(convert "$WORK/shot.png" -format '%[pixel:p{3,3}]' info:)
    at_least "$(ink 1)" 0.05 && break
    sleep 0.1
done

size=$(identify -format '%wx%h' "$WORK/shot.png")
[ "$size" = "611x273" ] || fail "window client area is $size, not 611x273"
at_least "$(ink 1)" 0.05 || fail "cell 1 shows no picture of the default text"
at_least 0 "$(ink 40)" || fail "cell 40 is not blank before typing"

xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "ab a"
sleep 0.5
shot

at_least "$(ink 1)" 0.05 || fail "cell 1 shows no ink after typing"
at_least "$(ink 2)" 0.05 || fail "cell 2 shows no ink after typing"
at_least 0 "$(ink 3)" || fail "cell 3 (a blank) is not the background"
[ "$(cell_histogram 1)" = "$(cell_histogram 4)" ] || fail "cells 1 and 4 (both A) differ"
[ "$(cell_histogram 1)" != "$(cell_histogram 2)" ] || fail "cells 1 (A) and 2 (B) look alike"
for k in 5 11 40; do
    at_least 0 "$(ink $k)" || fail "cell $k past the text is not the background"
done
# The text was upper-cased: the lower-case letters typed show the upper-case pictures (the
# picture folder has only those), and the fifth cell past "AB A" is blank.

close_program
echo "1 passed, 0 failed"
