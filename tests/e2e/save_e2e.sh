#!/usr/bin/env bash
# End to end: saves the translation through Qt's real file dialog in an X server with a window
# manager, checks the file with ImageMagick and against a screenshot of the window, changes the
# background colour through the real colour dialog, saves again over the first file, opens both
# dialogs by their keys and the text box's menu by its keys, and checks that the program left none of Qt's dialog memory behind when
# it ended.
#   save_e2e.sh PROGRAM
set -euo pipefail

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

start_display

# The user's folders, and the temporary folder, are the test's own: what is left in them when
# the program has ended is what a run leaves behind.
mkdir -p "$WORK/tmp" "$WORK/out"
start_program TMPDIR="$WORK/tmp"
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"

# Waits until the file exists and has stopped growing.
wait_file() {
    local size=-1
    for _ in $(seq 100); do
        if [ -f "$1" ] && [ "$(stat -c %s "$1")" = "$size" ]; then
            return 0
        fi
        [ -f "$1" ] && size=$(stat -c %s "$1")
        sleep 0.05
    done
    fail "$1 was not written"
}

# Checks a saved translation: ImageMagick reads it without a word of warning as a 611 x 245
# BMP file of 598,834 bytes, and every pixel is the window's source rectangle (4, 4)-(607, 245)
# stretched onto 611 x 245 by repeating whole columns and rows.
check_saved() {
    local file=$1 window=$2 info
    info=$(identify -regard-warnings -format '%m %wx%h' "$file" 2>"$WORK/identify.err") ||
        fail "identify refused $file: $(cat "$WORK/identify.err")"
    [ ! -s "$WORK/identify.err" ] || fail "identify warned: $(cat "$WORK/identify.err")"
    [ "$info" = "BMP3 611x245" ] || fail "$file is $info, not a BMP of 611x245"
    [ "$(stat -c %s "$file")" = 598834 ] || fail "$file has $(stat -c %s "$file") bytes"
    # ImageMagick's sampling at offset 0 takes source column x * 603 / 611, rounded down, as
    # the program's stretch does.
    convert "$window" -crop 603x241+4+4 +repage -define sample:offset=0 -sample '611x245!' \
        "$WORK/expected.png"
    local differ
    differ=$(compare -metric AE "$file" "$WORK/expected.png" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "$file is not the window's picture area: $differ pixels differ"
}

# Let the window paint the default text's pictures, then keep what it shows.
sleep 1
import -window "$WID" "$WORK/window1.png"
[ "$(identify -format '%wx%h' "$WORK/window1.png")" = "611x273" ] || fail "window is not 611x273"

# 1. The context menu's Save Translation, opened in the gap right of cell 1; its access key
# chooses it. Qt's file dialog takes a path typed without an extension.
click_inner 61 30 3
sleep 0.5
xdotool key s
wait_window "Save As" >/dev/null
xdotool type --delay 10 "$WORK/out/translation"
xdotool key Return
wait_file "$WORK/out/translation.bmp"
xdotool search --onlyvisible --name '^Save As$' >/dev/null 2>&1 && fail "the save dialog stayed open"
check_saved "$WORK/out/translation.bmp" "$WORK/window1.png"
[ "$(pixel "$WORK/out/translation.bmp" 0 0)" = "$(pixel "$WORK/window1.png" 6 6)" ] ||
    fail "the saved margin is not the area's background"

# 2. A double-click in the gap opens the colour dialog, black at first; a colour typed as HTML
# becomes the background.
click_inner 61 30 1 2
wait_window "Select Color" >/dev/null
xdotool key alt+h
xdotool key ctrl+a
xdotool type --delay 10 "#ff8000"
xdotool key Return
for _ in $(seq 50); do
    import -window "$WID" "$WORK/window2.png"
    [ "$(pixel "$WORK/window2.png" 6 6)" = "srgb(255,128,0)" ] && break
    sleep 0.1
done
[ "$(pixel "$WORK/window2.png" 6 6)" = "srgb(255,128,0)" ] || fail "the background did not change"

# 3. A double-click on cell 40 saves again: the dialog proposes the last path, Enter takes it,
# and the replacement is confirmed.
click_inner 575 208 1 2
wait_window "Save As" >/dev/null
sleep 0.3
xdotool key Return
sleep 0.5
xdotool key alt+y
for _ in $(seq 100); do
    [ "$(pixel "$WORK/out/translation.bmp" 0 0)" = "srgb(255,128,0)" ] && break
    sleep 0.05
done
check_saved "$WORK/out/translation.bmp" "$WORK/window2.png"
[ "$(ls "$WORK/out")" = "translation.bmp" ] || fail "the out folder holds $(ls "$WORK/out")"

# 4. The keys reach both dialogs with the focus in the text box; Escape closes each without a
# change.
for key_dialog in "ctrl+s:Save As" "ctrl+b:Select Color"; do
    xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
    xdotool key "${key_dialog%%:*}"
    dialog=$(wait_window "${key_dialog#*:}")
    xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
    sleep 0.3
    xdotool key Escape
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^${key_dialog#*:}\$" >/dev/null 2>&1 || break
        sleep 0.05
    done
    xdotool search --onlyvisible --name "^${key_dialog#*:}\$" >/dev/null 2>&1 &&
        fail "${key_dialog#*:} stayed open after Escape"
done
[ "$(ls "$WORK/out")" = "translation.bmp" ] || fail "a dialog left by Escape wrote a file"

# 5. Shift+F10 and the Menu key in the text box open its edit menu once: X11 opens one for the
# Menu key by itself, the text box for both, and a second menu would still be open after Escape.
visible_windows() { xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l; }
for key in shift+F10 Menu; do
    xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
    alone=$(visible_windows)
    xdotool key "$key"
    for _ in $(seq 100); do
        [ "$(visible_windows)" -gt "$alone" ] && break
        sleep 0.05
    done
    [ "$(visible_windows)" -gt "$alone" ] || fail "$key opened no menu"
    sleep 0.3
    xdotool key Escape
    sleep 0.5
    [ "$(visible_windows)" = "$alone" ] || fail "a menu is still open after $key and Escape"
done

close_program

# Qt's dialogs remember folders, views and custom colours in a settings file of Qt's; none may
# be left in the user's folders, nor the private folder they were sent to.
left=$(find "$WORK/home" "$WORK/tmp" -iname '*qtproject*' -o -name 'glyphora-*' | head -n 5)
[ -z "$left" ] || fail "the run left Qt's dialog memory behind: $left"
echo "1 passed, 0 failed"
