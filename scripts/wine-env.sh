# Sourced: one Wine prefix per build folder, made once and reused, with a running wineserver,
# for running Windows programs of that build under Wine.
#
#   source scripts/wine-env.sh BUILD_DIR
#
# exports WINEPREFIX=BUILD_DIR/wineprefix, WINEDLLOVERRIDES="mscoree,mshtml=" (no runtime
# installers), WINEDEBUG=-all, and WINE=/usr/bin/wine (which runs 64-bit programs on Debian 12);
# makes the prefix when it is missing (about 13 s and 700 MB); starts a persistent wineserver and
# a first wine process for it, detached from the caller's streams, so that a Wine process started
# later (by ctest, say) finds the server and the system processes running and never hands them
# its pipes, which would keep its caller waiting for ever.
#
#   glyphora_wine_stop
#
# ends that wineserver and every Wine process of the prefix. DISPLAY is left as the caller set it:
# the tests of the libraries need no display, the program's end-to-end tests bring their own.
if [ "$#" -ne 1 ]; then
    echo "usage: source scripts/wine-env.sh BUILD_DIR" >&2
    return 2
fi

WINE=/usr/bin/wine
WINEPREFIX="$(cd "$1" && pwd)/wineprefix"
WINEDLLOVERRIDES="mscoree,mshtml="
WINEDEBUG=-all
export WINE WINEPREFIX WINEDLLOVERRIDES WINEDEBUG

glyphora_wine_stop() {
    wineserver -k 2>/dev/null || true
}

# A prefix whose making was cut short lacks the mark of a finished one; it is made afresh.
if [ ! -f "$WINEPREFIX/.glyphora-ready" ]; then
    glyphora_wine_stop
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
fi
# Fails, harmlessly, when the prefix's server is already running.
setsid wineserver -p </dev/null >/dev/null 2>&1 || true
setsid -w "$WINE" wineboot --init </dev/null >/dev/null 2>&1
touch "$WINEPREFIX/.glyphora-ready"
