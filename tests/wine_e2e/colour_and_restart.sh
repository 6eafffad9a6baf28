#!/usr/bin/env bash
# End to end under Wine: picks a colour in the real Color dialog (a double-click in the gap
# right of cell 1, the custom colour fields typed) and sees the picture area take it around the
# cells and through their transparent parts; moves the window, types a text and closes it; reads
# the settings with `wine reg query`; starts again and sees the place, the colour and the text
# come back.
#   colour_and_restart.sh GLYPHORA_EXE WINE_PROBE_EXE
set -euo pipefail

# shellcheck source=wine_lib.sh
source "$(dirname "$0")/wine_lib.sh"

TEXT="HOLE W"
ORANGE="255,128,0"

# The client area's top-left corner on the screen, "x y".
client_origin() {
    xwininfo -id "$WID" | awk '/Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF } END { print x, y }'
}

margin_is() {
    [ "$(rgb_at "$WORK/shot.png" 3 3)" = "$1" ]
}

wine_session
for c in H O L E W; do
    write_letter "$c"
done

# 1. The first run, on no stored settings: the window where its form puts it.
start_glyphora
shot_until cell_is 6 "$(letter_rgb L)" || fail "the start did not render the default text"
read -r x0 y0 < <(client_origin)

# 2. The colour: the dialog's custom colour fields take red, green and blue by keyboard.
click_inner 61 30 1 2
wait_window Color >/dev/null
sleep 0.3
xdotool key alt+d
sleep 0.3
xdotool key alt+r
xdotool type --delay 20 255
xdotool key Tab
xdotool type --delay 20 128
xdotool key Tab
xdotool type --delay 20 0
xdotool key Return
wait_window_gone Color
shot_until margin_is "$ORANGE" || fail "the picture area did not take the colour chosen"
# The default text's L in cell 6 shows the colour through its key block; its own colour stays.
[ "$(cell_pixel 6 5 50)" = "$ORANGE" ] || fail "cell 6's transparent part is $(cell_pixel 6 5 50)"
cell_is 6 "$(letter_rgb L)" || fail "cell 6 lost its picture's colour"
BACKGROUND=$ORANGE

# 3. Moved, and a new text typed.
xdotool windowmove --sync "$WID" 137 93 || true
sleep 0.5
read -r x1 y1 < <(client_origin)
[ "$x1 $y1" != "$x0 $y0" ] || fail "the window did not move from $x0 $y0"
focus_glyphora
xdotool key End shift+Home
xdotool type --delay 30 "${TEXT,,}"
shot_until cell_is 6 "$(letter_rgb W)" || fail "the typed text was not rendered"
check_cells "$TEXT"
close_glyphora

# 4. What the close stored: every value a string, as the registry shows it.
for name in FormVersion Flags ShowCmd PixelsPerInch "MinMaxPos(1280x1024)" MinMaxPos \
    "NormPos(1280x1024)" NormPos ActiveControl Visible sbTranslation_Color txtText_Text; do
    value=$(reg_value "$name")
    [ "${value%% *}" = REG_SZ ] || fail "the value $name is \"$value\", not a string"
done
[ "$(reg_value txtText_Text)" = "REG_SZ $TEXT" ] || fail "txtText_Text is $(reg_value txtText_Text)"
# 0x0080FF: red in the lowest byte.
[ "$(reg_value sbTranslation_Color)" = "REG_SZ 33023" ] ||
    fail "sbTranslation_Color is $(reg_value sbTranslation_Color)"
[ "$(reg_value ActiveControl)" = "REG_SZ txtText" ] || fail "ActiveControl is $(reg_value ActiveControl)"
[ "$(reg_value FormVersion)" = "REG_SZ 0" ] || fail "FormVersion is $(reg_value FormVersion)"
[ "$(reg_value Visible)" = "REG_SZ 0" ] || fail "Visible is $(reg_value Visible)"
norm=$(reg_value NormPos)
[ "$(reg_value "NormPos(1280x1024)")" = "$norm" ] || fail "the two NormPos values differ"
# The form puts the window at 380, 349: the frame's offset to the client area is what the first
# run showed, and the stored place is the moved window's.
IFS=, read -r left top right bottom <<<"${norm#REG_SZ }"
[ "$((x1 - left)) $((y1 - top))" = "$((x0 - 380)) $((y0 - 349))" ] ||
    fail "NormPos is ${norm#REG_SZ }, the client area was moved to $x1 $y1 from $x0 $y0"
if [ $((right - left)) -le 611 ] || [ $((bottom - top)) -le 273 ]; then
    fail "NormPos ${norm#REG_SZ } is no frame around the 611 x 273 client area"
fi

# 5. The second run: place, colour and text are back.
start_glyphora
shot_until cell_is 6 "$(letter_rgb W)" || fail "the stored text did not come back"
read -r x2 y2 < <(client_origin)
[ "$x2 $y2" = "$x1 $y1" ] || fail "the window came back at $x2 $y2, not at $x1 $y1"
margin_is "$ORANGE" || fail "the colour did not come back: $(rgb_at "$WORK/shot.png" 3 3)"
check_cells "$TEXT"
close_glyphora
echo "1 passed, 0 failed"
