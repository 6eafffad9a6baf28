#!/usr/bin/env bash
# End to end: starts the built program in its own X server with a window manager, types a text
# into it with xdotool, and checks the cells on screenshots; then closes it with Alt+F4 and
# checks that it ended with exit code 0.
#   type_and_look.sh PROGRAM
set -euo pipefail

PROGRAM=$1
WORK=$(mktemp -d)
XVFB_PID=
WM_PID=
APP_PID=

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A display number that no other X server holds.
for n in $(seq 90 250); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        DISPLAY_NUMBER=$n
        break
    fi
done
[ -n "${DISPLAY_NUMBER:-}" ] || fail "no free display"
export DISPLAY=":$DISPLAY_NUMBER"

Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

# The window manager gives the window its frame and turns Alt+F4 into a request to close.
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
sleep 0.5

mkdir -p "$WORK/home"
HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" "$PROGRAM" >"$WORK/app.log" 2>&1 &
APP_PID=$!

WID=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glyphora$' | head -n 1) ||
    fail "the window did not appear"

shot() {
    import -window "$WID" "$WORK/shot.png"
}

# Cell k's top-left corner in the window's client area: the picture area's 2-pixel border,
# then the cell's place in the area's inner coordinates.
cell_xy() {
    local k=$1
    local xs=(4 65 126 187 247 307 367 428 488 548)
    local ys=(5 63 123 181)
    echo "$((xs[(k - 1) % 10] + 2)) $((ys[(k - 1) / 10] + 2))"
}

# The share of cell k's 55 x 55 pixels that are not the background colour.
ink() {
    local x y
    read -r x y < <(cell_xy "$1")
    convert "$WORK/shot.png" -crop "55x55+$x+$y" +repage -fill black +opaque "$BACKGROUND" \
        -fill white -opaque "$BACKGROUND" -negate -format '%[fx:mean]' info:
}

# The colour of cell k's pixels as a list of colours with counts, to compare two cells.
cell_histogram() {
    local x y
    read -r x y < <(cell_xy "$1")
    convert "$WORK/shot.png" -crop "55x55+$x+$y" +repage -format %c histogram:info:- | sort
}

at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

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

xdotool key --clearmodifiers alt+F4
for _ in $(seq 100); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$APP_PID" 2>/dev/null; then
    fail "the program did not end after Alt+F4"
fi
set +e
wait "$APP_PID"
status=$?
set -e
APP_PID=
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
echo "1 passed, 0 failed"
