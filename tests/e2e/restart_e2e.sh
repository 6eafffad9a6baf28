#!/usr/bin/env bash
# End to end: a window moved and given a new text comes back the same at the next start. The
# first run, over a settings folder of its own with nothing in it, is moved with xdotool, typed
# into and closed with Alt+F4; the registry file must then hold the text and the window's frame
# rectangle. The second run must put its frame where the first one's was and show the text in
# its cells, and end with exit code 0 too.
#   restart_e2e.sh PROGRAM
set -euo pipefail

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

TEXT="WAVE 42"
REGISTRY="$WORK/home/.config/glyphora/registry.reg"

# The window's client area as "x y width height" on the screen.
client_geometry() {
    xwininfo -id "$WID" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# The frame's rectangle as the program stores it, "left,top,right,bottom": the client area
# widened by the frame that the window manager says it draws around it.
frame_rect() {
    local x y w h left right top bottom
    read -r x y w h < <(client_geometry)
    IFS=', ' read -r left right top bottom < <(xprop -id "$WID" _NET_FRAME_EXTENTS |
        sed 's/.*= *//')
    [ -n "$bottom" ] || fail "the window manager gives no frame extents"
    echo "$((x - left)),$((y - top)),$((x + w + right)),$((y + h + bottom))"
}

# Where xdotool says the window is, however it counts the frame: both runs are asked alike.
reported_geometry() {
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$WID" | grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9-]+$')"
    echo "$X,$Y ${WIDTH}x$HEIGHT"
}

# Shoots the window until cell 1 shows a picture, and takes the background from the margin.
shot_when_painted() {
    for _ in $(seq 50); do
        shot
        BACKGROUND=$(pixel "$WORK/shot.png" 3 3)
        at_least "$(ink 1)" 0.05 && return 0
        sleep 0.1
    done
    fail "cell 1 shows no picture"
}

start_display

# 1. The first run: the window where the window manager puts it, with the default text.
[ ! -e "$REGISTRY" ] || fail "the settings folder is not empty at the first start"
start_program
shot_when_painted
# The start may open the settings key, but what the test looks for comes only with the close.
if [ -f "$REGISTRY" ] && grep -Eq '^"(NormPos|txtText_Text)"=' "$REGISTRY"; then
    fail "the registry file holds a position or a text before the first close"
fi
first_place=$(reported_geometry)

xdotool windowmove --sync "$WID" 137 93
sleep 0.3
moved_place=$(reported_geometry)
moved_frame=$(frame_rect)
[ "$moved_place" != "$first_place" ] || fail "the window did not move from $first_place"

xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "$TEXT"
# Typed in full when cell 7 shows the last character and cell 8, a letter of the default text,
# the background.
typed() { at_least "$(ink 7)" 0.05 && at_least 0 "$(ink 8)"; }
for _ in $(seq 50); do
    shot
    typed && break
    sleep 0.1
done
typed || fail "the cells do not show \"$TEXT\" after typing"
cp "$WORK/shot.png" "$WORK/typed.png"
close_program

[ -f "$REGISTRY" ] || fail "the first run stored nothing"
grep -Fqx "\"txtText_Text\"=\"$TEXT\"" "$REGISTRY" ||
    fail "the registry file does not hold the text: $(grep -F txtText_Text "$REGISTRY")"
stored_frame=$(sed -n 's/^"NormPos"="\(.*\)"$/\1/p' "$REGISTRY")
[ -n "$stored_frame" ] || fail "the registry file holds no NormPos"
[ "$stored_frame" = "$moved_frame" ] ||
    fail "NormPos is $stored_frame, the moved frame was $moved_frame"

# 2. The second run: the frame where the first one left it, and the text in the cells.
start_program
shot_when_painted
[ "$(reported_geometry)" = "$moved_place" ] ||
    fail "the window came back at $(reported_geometry), not at $moved_place"
[ "$(frame_rect)" = "$moved_frame" ] ||
    fail "the frame came back as $(frame_rect), not as $moved_frame"

for k in 1 2 3 4 6 7; do
    at_least "$(ink $k)" 0.05 || fail "cell $k, a character of \"$TEXT\", shows no picture"
done
for k in 8 10 20 40; do
    at_least 0 "$(ink $k)" || fail "cell $k past the stored text is not the background"
done
for k in $(seq 8); do
    read -r x y < <(cell_xy "$k")
    convert "$WORK/shot.png" -crop "55x55+$x+$y" +repage "$WORK/cell.png"
    convert "$WORK/typed.png" -crop "55x55+$x+$y" +repage "$WORK/typed-cell.png"
    differ=$(compare -metric AE "$WORK/cell.png" "$WORK/typed-cell.png" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "cell $k differs from the first run's after typing: $differ pixels"
done
close_program
echo "1 passed, 0 failed"
