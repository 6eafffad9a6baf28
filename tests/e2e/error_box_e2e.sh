#!/usr/bin/env bash
# End to end: a letter picture that is no bitmap, typed, shows the error box from inside the
# keystroke's handling. The box paints at once, without being moved or exposed again, and once
# it is closed with Enter the program goes on drawing what is typed.
#   error_box_e2e.sh PROGRAM
set -euo pipefail

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

start_display
pictures="$WORK/home/.local/share/glyphora/img"
mkdir -p "$(dirname "$pictures")"
cp -r "$(dirname "$PROGRAM")/img" "$pictures"
# Q is in no default text, so the start renders without a fault.
printf 'BM not a picture' >"$pictures/Q.bmp"
start_program
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key --clearmodifiers ctrl+a
xdotool type q

# The box: the second window of that title, the first one's size being the main window's.
box=
for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name '^Glyphora$' 2>/dev/null); do
        [ "$id" != "$WID" ] && box=$id
    done
    [ -n "$box" ] && break
    sleep 0.05
done
[ -n "$box" ] || fail "no error box appeared"
# Its face, half a second after it appeared: a window that was never painted reads black.
sleep 0.5
import -window "$box" "$WORK/box.png"
dark=$(convert "$WORK/box.png" -colorspace Gray -fx 'p < 0.1 ? 1 : 0' -format '%[fx:mean]' info:)
at_least 0.2 "$dark" || fail "the error box did not paint ($dark of it black)"

xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Glyphora$' | grep -qv "^$WID\$" || break
    sleep 0.05
done
xdotool search --onlyvisible --name '^Glyphora$' | grep -qv "^$WID\$" && fail "the box stayed open"

# The program goes on: an A drawn in cell 1 where the Q failed.
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key --clearmodifiers ctrl+a
xdotool type a
sleep 0.5
shot
BACKGROUND=$(convert "$WORK/shot.png" -format '%[pixel:p{3,3}]' info:)
at_least "$(ink 1)" 0.05 || fail "cell 1 shows no A after the box was closed"
at_least 0 "$(ink 2)" || fail "cell 2 is not the background after the box was closed"
close_program
echo "1 passed, 0 failed"
