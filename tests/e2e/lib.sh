# shellcheck shell=bash
# What the end-to-end scripts share, sourced by each after `set -euo pipefail`: a scratch
# folder, an X server of their own with a window manager, the program started in it and closed
# as a user closes it, and looks at its window on screenshots. The script's first argument is
# the program.

PROGRAM=${1:?usage: $0 PROGRAM}
WORK=$(mktemp -d)
XSERVER_PID=
WESTON_PID=
WM_PID=
APP_PID=
WID=

e2e_cleanup() {
    local pid
    for pid in "$APP_PID" "$WM_PID" "$XSERVER_PID" "$WESTON_PID"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$WORK"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# An X server on a display that no other one holds, 24 bits deep (the program saves at 32 bits
# per pixel on it), and openbox on it: the window manager gives the window its frame and turns
# Alt+F4 into a request to close. The X server is Xvfb; with GLYPHORA_E2E_WAYLAND=1 it is a
# Wayland desktop instead: weston's headless back end, and Xwayland started as its client (not
# weston's own, which takes display :0), with the variables of a Wayland session set, so that
# the program has both to choose from, as on such a desktop.
start_display() {
    local n free=
    for n in $(seq 90 250); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            free=$n
            break
        fi
    done
    [ -n "$free" ] || fail "no free display"

    if [ "${GLYPHORA_E2E_WAYLAND:-0}" = 1 ]; then
        export XDG_RUNTIME_DIR="$WORK/runtime" WAYLAND_DISPLAY="glyphora-e2e-$$"
        export XDG_SESSION_TYPE=wayland
        unset QT_QPA_PLATFORM
        mkdir -m 700 "$XDG_RUNTIME_DIR"
        weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
            --no-config >"$WORK/weston.log" 2>&1 &
        WESTON_PID=$!
        for _ in $(seq 100); do
            [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
            sleep 0.05
        done
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || fail "weston did not start"
        export DISPLAY=":$free"
        Xwayland "$DISPLAY" -nolisten tcp >"$WORK/xserver.log" 2>&1 &
    else
        unset WAYLAND_DISPLAY
        export DISPLAY=":$free"
        Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xserver.log" 2>&1 &
    fi
    XSERVER_PID=$!
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.05
    done
    xdpyinfo >/dev/null 2>&1 || fail "the X server did not start: $(cat "$WORK/xserver.log")"

    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    sleep 0.5
}

# Starts the program with the test's own home, settings and data folders, and anything more the
# environment should hold given as NAME=value, then after "--" the program's arguments; then
# waits for its window: its id is WID. The folders outlive the program, so a second start finds
# what the first one stored.
start_program() {
    local envs=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        envs+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    mkdir -p "$WORK/home/.config"
    env HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" \
        XDG_DATA_HOME="$WORK/home/.local/share" "${envs[@]}" "$PROGRAM" "$@" \
        >>"$WORK/app.log" 2>&1 &
    APP_PID=$!
    WID=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glyphora$' | head -n 1) ||
        fail "the window did not appear"
}

# Closes the window with Alt+F4 and checks that the program ended with exit code 0.
close_program() {
    xdotool windowactivate --sync "$WID" 2>/dev/null || true
    xdotool key --clearmodifiers alt+F4
    wait_program_end "Alt+F4"
}

# Waits for the program to end after the request named, and checks its exit code of 0.
wait_program_end() {
    local status
    for _ in $(seq 100); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$APP_PID" 2>/dev/null; then
        fail "the program did not end after $1"
    fi
    set +e
    wait "$APP_PID"
    status=$?
    set -e
    APP_PID=
    [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}

# Waits for a window of that title and prints its id. A search can fail while a window goes
# (a menu closing), so it is tried again until the time is up.
wait_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.05
    done
    fail "no window \"$1\" appeared"
}

# The picture area's inner point (x, y) in the window's client area: the 2-pixel border first.
click_inner() {
    local x=$1 y=$2 button=$3 repeat=${4:-1}
    xdotool mousemove --window "$WID" $((x + 2)) $((y + 2))
    xdotool click --repeat "$repeat" --delay 80 "$button"
}

# The window's client area as $WORK/shot.png.
shot() {
    import -window "$WID" "$WORK/shot.png"
}

# The colour of pixel (x, y) of a picture file.
pixel() {
    convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

# Cell k's top-left corner in the window's client area: the picture area's 2-pixel border,
# then the cell's place in the area's inner coordinates.
cell_xy() {
    local k=$1
    local xs=(4 65 126 187 247 307 367 428 488 548)
    local ys=(5 63 123 181)
    echo "$((xs[(k - 1) % 10] + 2)) $((ys[(k - 1) / 10] + 2))"
}

# The share of cell k's 55 x 55 pixels in the last shot that are not the colour BACKGROUND.
ink() {
    local x y
    read -r x y < <(cell_xy "$1")
    convert "$WORK/shot.png" -crop "55x55+$x+$y" +repage -fill black +opaque "$BACKGROUND" \
        -fill white -opaque "$BACKGROUND" -negate -format '%[fx:mean]' info:
}

at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
