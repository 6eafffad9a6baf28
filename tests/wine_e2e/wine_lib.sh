# shellcheck shell=bash
# What the end-to-end scripts under Wine add to tests/e2e/lib.sh, sourced by each after
# `set -euo pipefail`: the Wine prefix of the run, a copy of the program's folder of the test's
# own, the program started and closed in Wine, the registry read with `wine reg`, and the probe
# that reads what X cannot show (the error box's text). The script's arguments are glyphora.exe
# and wine_probe.exe.
#
# The tests share a Wine prefix of their own, made once per build folder by
# scripts/wine-env.sh, apart from the prefix of the library tests: each test runs that prefix's
# wineserver with its own display and ends it with everything it started, which must not happen
# to a server that other tests use. It lies in the library tests' wineprefix/ folder, where
# scripts/build-windows.sh looks for no programs of the build among Wine's own.
# shellcheck source=../e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

PROBE=${2:?usage: $0 GLYPHORA_EXE WINE_PROBE_EXE}
# The test's own copy of the program's folder: the program finds img\ beside itself, and a test
# may spoil a picture there without touching the build.
APP_DIR="$WORK/app"
EXE="$APP_DIR/$(basename "$PROGRAM")"
REG_KEY='HKCU\Software\Quendra\Korrin\For Fun\Glyphora'

wine_cleanup() {
    if [ -n "${WINE_SESSION:-}" ]; then
        glyphora_wine_stop
    fi
    e2e_cleanup
}
trap wine_cleanup EXIT

# A Windows path for a path of this machine, through Wine's drive Z:, the root folder.
winpath() {
    printf 'Z:%s' "${1//\//\\}"
}

# The display of lib.sh; the prefix, made if it is missing, its wineserver and a first Wine
# process on that display; the window's font; no stored settings; the copy of the program's
# folder.
wine_session() {
    start_display
    wine_prefix "$(dirname "$PROGRAM")/wineprefix/e2e"
    mkdir -p "$APP_DIR"
    cp -r "$PROGRAM" "$(dirname "$PROGRAM")/img" "$APP_DIR/"
}

# The prefix in folder HOME/wineprefix, made if it is missing, with its wineserver and a first
# Wine process on the display; the window's font; no stored settings.
wine_prefix() {
    mkdir -p "$1"
    WINE_SESSION=1
    # shellcheck source=../../scripts/wine-env.sh
    source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh" "$1"
    # The window's font, "MS Sans Serif" at 8 points, is DejaVu Sans with a text height of 13,
    # so the window keeps its designed size, whatever other fonts the machine has (Liberation
    # Sans, which Wine prefers when it is there, is 12 high and scales the window down).
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Sans Serif' /t REG_SZ \
        /d 'DejaVu Sans' /f </dev/null >/dev/null 2>&1 || fail "Wine did not take the font"
    # Every test starts as on a first run: no settings stored by an earlier test.
    wine reg delete "$REG_KEY" /f </dev/null >/dev/null 2>&1 || true
}

# Starts the copy of the program in Wine and waits for its main window: WID is the X window of
# its client area, as in lib.sh. The message box bears the same title, so only a window of the
# main window's client size (611x273 as designed, or the size given) counts.
start_glyphora() {
    local size=${1:-611x273}
    setsid wine "$EXE" </dev/null >>"$WORK/app.log" 2>&1 &
    # shellcheck disable=SC2034 # read by lib.sh's wait_program_end
    APP_PID=$!
    WID=
    local id
    for _ in $(seq 300); do
        for id in $(xdotool search --onlyvisible --name '^Glyphora$' 2>/dev/null); do
            if [ "$(xwininfo -id "$id" | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
                    END { print w "x" h }')" = "$size" ]; then
                WID=$id
                return 0
            fi
        done
        sleep 0.1
    done
    fail "the window did not appear: $(tail -n 5 "$WORK/app.log")"
}

# Keystrokes go to the main window again: under Wine they are lost after a modal dialog has
# closed until the window is focused anew.
focus_glyphora() {
    xdotool windowactivate --sync "$WID" 2>/dev/null || true
    xdotool windowfocus --sync "$WID" 2>/dev/null || true
}

# Closes the window with Alt+F4, as lib.sh's close_program, and waits until the wineserver has
# written the registry out.
close_glyphora() {
    focus_glyphora
    xdotool key --clearmodifiers alt+F4
    wait_program_end "Alt+F4"
}

# The data of a value of the settings key, and its type ("REG_SZ data"), or nothing when the
# value is missing.
reg_value() {
    wine reg query "$REG_KEY" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -n "s/^    $1    \(REG_[A-Z_]*\)    /\1 /p" || true
}

# The probe run in the prefix; its output without Windows line ends.
probe() {
    wine "$PROBE" "$@" </dev/null 2>>"$WORK/probe.log" | tr -d '\r'
}

# The colour of pixel (x, y) of a picture file as "r,g,b", never a colour's name.
rgb_at() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]\n" info:
}

# "#rrggbb" as "r,g,b".
hex_rgb() {
    echo "$((16#${1:1:2})),$((16#${1:3:2})),$((16#${1:5:2}))"
}

# The test pictures' colour of a letter, as tests/support/letter_colours.h gives it.
letter_rgb() {
    local n
    n=$(printf '%d' "'$1")
    echo "$((40 + (n * 37) % 200)),$((20 + (n * 91) % 200)),$((10 + (n * 53) % 200))"
}

# Letter pictures of 55 x 55 at 24 bits: the letter's colour, with the bottom-left 20 x 20
# block in the key colour, which the window makes transparent.
write_letter() {
    convert -size 55x55 "xc:rgb($(letter_rgb "$1"))" -fill 'rgb(0,255,0)' \
        -draw 'rectangle 0,35 19,54' -type TrueColor "BMP3:$APP_DIR/img/$1.bmp"
}

# The colour at inner point (x, y) of cell k in the last shot.
cell_pixel() {
    local cx cy
    read -r cx cy < <(cell_xy "$1")
    rgb_at "$WORK/shot.png" $((cx + $2)) $((cy + $3))
}

# Every cell of the last shot against TEXT: a letter's colour at the centre and the background
# in the key block, the background alone in the cells of blanks and past the text.
check_cells() {
    local text=$1 k c
    for k in $(seq 40); do
        c=${text:k-1:1}
        if [ "$k" -le "${#text}" ] && [ "$c" != " " ]; then
            [ "$(cell_pixel "$k" 27 27)" = "$(letter_rgb "$c")" ] ||
                fail "cell $k shows $(cell_pixel "$k" 27 27), not the picture of $c"
            [ "$(cell_pixel "$k" 5 50)" = "$BACKGROUND" ] ||
                fail "the key colour of cell $k is not transparent: $(cell_pixel "$k" 5 50)"
        else
            [ "$(cell_pixel "$k" 27 27)" = "$BACKGROUND" ] ||
                fail "cell $k, blank, is $(cell_pixel "$k" 27 27), not the background"
        fi
    done
}

# Waits until no window of that title is visible any more.
wait_window_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    fail "the window \"$1\" stayed open"
}

# Shoots the window until the command given succeeds on the shot, for at most 5 s; its status.
shot_until() {
    for _ in $(seq 50); do
        shot
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Whether cell K's centre in the last shot is the colour "r,g,b".
cell_is() {
    [ "$(cell_pixel "$1" 27 27)" = "$2" ]
}
