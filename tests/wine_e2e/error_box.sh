#!/usr/bin/env bash
# End to end under Wine: a letter picture that is no bitmap (a text file named Q.bmp, written
# here) makes the render stop at its cell with the system's message box: caption "Glyphora",
# the message with its full stop, the stop icon and one OK button. The cells before it show the
# new text, it and the cells after it keep what they showed; once the box is closed the program
# goes on rendering, and ends with exit code 0.
#   error_box.sh GLYPHORA_EXE WINE_PROBE_EXE
set -euo pipefail

# shellcheck source=wine_lib.sh
source "$(dirname "$0")/wine_lib.sh"

wine_session
for c in H E L O; do
    write_letter "$c"
done
printf 'not a picture\r\n' >"$APP_DIR/img/Q.bmp"

start_glyphora
shot_until cell_is 6 "$(letter_rgb L)" || fail "the start did not render the default text"
BACKGROUND=$(rgb_at "$WORK/shot.png" 3 3)
focus_glyphora
xdotool key End shift+Home
xdotool type --delay 30 "helo"
shot_until cell_is 4 "$(letter_rgb O)" || fail "the typed text was not rendered"
check_cells HELO
# A Q put in after the E: the render of "HEQLO" stops at cell 3.
xdotool key Home Right Right
xdotool type q

facts=$(probe message-box 10) || fail "no error box: $(cat "$WORK/probe.log")"
expected="caption=Glyphora
text=Bitmap image is not valid."
[ "$(grep -E '^(caption|text)=' <<<"$facts")" = "$expected" ] ||
    fail "the error box reads: $facts"
[ "$(grep '^button=' <<<"$facts")" = "button=OK" ] ||
    fail "the error box's buttons are not OK alone: $facts"
read -r ix iy iw ih < <(sed -n 's/^icon=//p' <<<"$facts")
[ -n "$ih" ] || fail "the error box has no icon"
# Wine's stop icon is a red disc; its warning and information icons are yellow and blue.
import -window root "$WORK/root.png"
red=$(convert "$WORK/root.png" -crop "${iw}x${ih}+$ix+$iy" +repage \
    -fx '(r > 0.7 && g < 0.45 && b < 0.45) ? 1 : 0' -format '%[fx:mean]' info:)
at_least "$red" 0.3 || fail "the error box's icon is not the stop icon ($red of it red)"

for box in $(xdotool search --onlyvisible --name '^Glyphora$'); do
    [ "$box" = "$WID" ] || xdotool windowactivate --sync "$box" 2>/dev/null || true
done
xdotool key Return
for _ in $(seq 100); do
    probe message-box 0 >/dev/null 2>&1 || break
    sleep 0.1
done
probe message-box 0 >/dev/null 2>&1 && fail "the error box stayed open"

# The render stopped at cell 3: cells 1 and 2 show the new text's H and E, cells 3 to 5 keep
# the L, the O and the blank that they showed (the box covered some cells while it was open).
shot
check_cells HELO

# The program goes on: the Q taken out again, and one more letter at the end, rendered.
focus_glyphora
xdotool key BackSpace End
xdotool type h
shot_until cell_is 5 "$(letter_rgb H)" || fail "the program did not render after the error box"
check_cells HELOH
probe message-box 0 >/dev/null 2>&1 && fail "a second error box opened"
close_glyphora
echo "1 passed, 0 failed"
