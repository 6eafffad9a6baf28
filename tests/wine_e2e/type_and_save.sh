#!/usr/bin/env bash
# End to end under Wine: glyphora.exe in Xvfb with openbox, over a picture folder of the test's
# own (one plain colour per letter, a pure green key block at the bottom left). Checks the
# frame, types "hello", checks every cell's colour on a screenshot, saves through the real Save
# dialog (a double-click on a cell) and compares the file byte for byte with what the Linux
# glyphora-render makes of the same text; then types on, saves from the context menu over the
# same name, confirms the overwrite prompt and compares again; last saves as PNG through the
# dialog's second type and compares its pixels with the BMP's.
#   type_and_save.sh GLYPHORA_EXE WINE_PROBE_EXE [GLYPHORA_RENDER]
set -euo pipefail

# shellcheck source=wine_lib.sh
source "$(dirname "$0")/wine_lib.sh"
RENDER=${3:-}

# Waits until FILE holds a whole translation at 32 bits (598,834 bytes) other than the one of
# checksum BEFORE; the program writes a temporary file and puts it in the name's place.
wait_saved() {
    local file=$1 before=$2
    for _ in $(seq 100); do
        if [ -f "$file" ] && [ "$(stat -c %s "$file")" = 598834 ] &&
            [ "$(md5sum <"$file")" != "$before" ]; then
            return 0
        fi
        sleep 0.1
    done
    fail "$file was not written"
}

# A saved translation of TEXT: a 611 x 245 BMP at 32 bits whose margin is the background, and
# with glyphora-render at hand, its very bytes.
check_saved() {
    local file=$1 text=$2
    [ "$(head -c 2 "$file")" = BM ] || fail "$file is no BMP file"
    [ "$(identify -format '%wx%h' "$file")" = 611x245 ] || fail "$file is not 611 x 245"
    [ "$(rgb_at "$file" 0 0)" = "$BACKGROUND" ] || fail "the saved margin is not the background"
    if [ -n "$RENDER" ]; then
        "$RENDER" --format bmp --pictures "$APP_DIR/img" --background "$BACKGROUND_HEX" \
            -o "$WORK/expected.bmp" "$text"
        cmp "$file" "$WORK/expected.bmp" ||
            fail "$file differs from glyphora-render's picture of \"$text\""
    else
        echo "note: no glyphora-render given; the file's header and margin were checked"
    fi
}

wine_session
for c in H E L O W; do
    write_letter "$c"
done
start_glyphora
# The start renders the default text, "TRANSLATOR ...": its L in cell 6 has a test picture.
shot_until cell_is 6 "$(letter_rgb L)" || fail "the start did not render the default text"
# The picture area is painted in the system's window colour until a colour is chosen.
BACKGROUND_HEX=$(probe syscolor 5)
BACKGROUND=$(hex_rgb "$BACKGROUND_HEX")
[ "$(rgb_at "$WORK/shot.png" 3 3)" = "$BACKGROUND" ] ||
    fail "the picture area is $(rgb_at "$WORK/shot.png" 3 3), not the window colour $BACKGROUND"
[ "$(identify -format '%wx%h' "$WORK/shot.png")" = 611x273 ] || fail "the client area is not 611x273"
# A fixed frame with a minimise box and no maximise box, as the window manager is told.
actions=$(xprop -id "$WID" _NET_WM_ALLOWED_ACTIONS)
grep -q _NET_WM_ACTION_MAXIMIZE <<<"$actions" && fail "the window can be maximised: $actions"
grep -q _NET_WM_ACTION_MINIMIZE <<<"$actions" || fail "the window cannot be minimised: $actions"
hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
if ! grep -q "minimum size: 611 by 273" <<<"$hints" ||
    ! grep -q "maximum size: 611 by 273" <<<"$hints"; then
    fail "the window can be resized: $hints"
fi

focus_glyphora
xdotool key End shift+Home
xdotool type --delay 30 "hello"
shot_until cell_is 5 "$(letter_rgb O)" || fail "the typed text was not rendered"
check_cells HELLO

# 1. A double-click on cell 3 opens the Save dialog; a name typed without an extension gets
# ".bmp".
mkdir -p "$WORK/out"
read -r x y < <(cell_xy 3)
xdotool mousemove --window "$WID" $((x + 27)) $((y + 27)) click --repeat 2 --delay 80 1
wait_window "Save As" >/dev/null
sleep 0.3
xdotool type --delay 10 "$(winpath "$WORK/out/hello")"
xdotool key Return
wait_saved "$WORK/out/hello.bmp" ""
check_saved "$WORK/out/hello.bmp" HELLO

# 2. Two more letters, then the context menu's "&Save Translation" over the same file: the
# dialog proposes the last path, and the overwrite prompt must be confirmed.
focus_glyphora
xdotool key End
xdotool type --delay 30 " w"
shot_until cell_is 7 "$(letter_rgb W)" || fail "the letters typed on were not rendered"
check_cells "HELLO W"
before=$(md5sum <"$WORK/out/hello.bmp")
click_inner 61 30 3
sleep 0.5
xdotool key s
wait_window "Save As" >/dev/null
sleep 0.3
xdotool key Return
prompt=$(wait_window "(Error|Confirm Save As)")
[ "$(md5sum <"$WORK/out/hello.bmp")" = "$before" ] || fail "the file was replaced before the prompt"
xdotool windowactivate --sync "$prompt" 2>/dev/null || true
xdotool key y
wait_saved "$WORK/out/hello.bmp" "$before"
check_saved "$WORK/out/hello.bmp" "HELLO W"
[ "$(ls "$WORK/out")" = hello.bmp ] || fail "the out folder holds $(ls "$WORK/out")"

# 3. The second type of the dialog, PNG: a name typed without an extension gets ".png", and the
# file holds the pixels of the BMP saved just before.
click_inner 61 30 3
sleep 0.5
xdotool key s
wait_window "Save As" >/dev/null
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 10 "$(winpath "$WORK/out/shared")"
xdotool key Tab alt+Down Down Return
sleep 0.3
xdotool key Return
for _ in $(seq 100); do
    [ -s "$WORK/out/shared.png" ] && break
    sleep 0.1
done
[ "$(identify -format '%m %wx%h' "$WORK/out/shared.png")" = "PNG 611x245" ] ||
    fail "the PNG type did not save shared.png as a 611 x 245 PNG: $(ls "$WORK/out")"
differ=$(compare -metric AE "$WORK/out/hello.bmp" "$WORK/out/shared.png" null: 2>&1) || true
[ "$differ" = 0 ] || fail "the PNG differs from the BMP in $differ pixels"

close_glyphora
echo "1 passed, 0 failed"
