#!/usr/bin/env bash
# The built program's command line, run without any display: what it prints on which stream,
# and its exit status.
#   command_line_test.sh PROGRAM
set -euo pipefail

PROGRAM=${1:?usage: $0 PROGRAM}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0

# check LABEL STATUS STDOUT STDERR [ENV=value...] -- ARGS...: the exact output on both streams.
check() {
    local label=$1 status=$2 out=$3 err=$4 actual
    shift 4
    local envs=()
    while [ "$1" != -- ]; do
        envs+=("$1")
        shift
    done
    shift
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${envs[@]}" "$PROGRAM" "$@" \
        >"$WORK/out" 2>"$WORK/err"
    actual=$?
    set -e
    if [ "$actual" != "$status" ] || [ "$(cat "$WORK/out")" != "$out" ] ||
        [ "$(cat "$WORK/err")" != "$err" ]; then
        echo "FAIL $label: status $actual (want $status)" >&2
        echo "  stdout: $(cat "$WORK/out")" >&2
        echo "  stderr: $(cat "$WORK/err")" >&2
        failures=$((failures + 1))
    fi
}

usage="Usage: glyphora [--pictures DIR | --alphabet NAME] [--help] [--version]"
check version 0 "glyphora 1.0.0.8" "" -- --version
# The help is checked whole by the unit tests; here that it goes to stdout and ends well.
check help 0 "$("$PROGRAM" --help)" "" -- --help
check unknown-option 2 "" "glyphora: unknown option '--bogus'
$usage" -- --bogus
check argument 2 "" "glyphora: unexpected argument 'hello'
$usage" -- hello
check pictures-not-a-folder 2 "" "glyphora: --pictures: no folder '$WORK/none'
$usage" -- --pictures "$WORK/none"
check no-display 1 "" \
    "glyphora: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" --
mkdir "$WORK/own"
check no-display-with-pictures 1 "" \
    "glyphora: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" \
    -- --pictures "$WORK/own"
# An alphabet is a folder of the alphabets folder, or Default; any other name is refused.
mkdir -p "$WORK/data/glyphora/alphabets/runes"
for name in nope .. runes/..; do
    check "alphabet-$name" 2 "" "glyphora: --alphabet: no alphabet '$name'
$usage" XDG_DATA_HOME="$WORK/data" -- --alphabet "$name"
done
for name in runes Default; do
    check "alphabet-$name" 1 "" \
        "glyphora: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" \
        XDG_DATA_HOME="$WORK/data" -- --alphabet "$name"
done
# An X display named but not there: the program says so rather than let Qt abort.
for n in $(seq 150 250); do
    [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] && break
done
check display-not-there 1 "" "glyphora: cannot open a window: no display at :$n" DISPLAY=":$n" --

[ "$failures" -eq 0 ] || exit 1
echo "13 passed, 0 failed"
