#!/usr/bin/env bash
# The main window's figures for glyphora.exe under Wine beside the Linux build's, in one run on
# one Xvfb display: a keystroke to the repainted cells with the default pictures and with 40
# pictures of 2048 x 2048 at 32 bits (the Linux benchmark's own folder of them), the start to
# the first painted window, the .exe's size and the DLLs it imports. Run by hand; prints a table.
#   bench/wine_vs_linux.sh [WINDOWS_BUILD [LINUX_BUILD]]   (build-windows/ and build/ by default)
# The Windows build needs the targets glyphora and glyphora_wine_probe, the Linux one
# glyphora_bench_mainwindow.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
windows=$(cd "${1:-$root/build-windows}" && pwd)
linux=$(cd "${2:-$root/build}" && pwd)
probe_exe=$(find "$windows" -name glyphora_wine_probe.exe -print -quit)
[ -n "$probe_exe" ] || { echo "no glyphora_wine_probe.exe in $windows" >&2; exit 1; }
linux_bench="$linux/bench/glyphora_bench_mainwindow"
[ -x "$linux_bench" ] || { echo "no $linux_bench" >&2; exit 1; }

# shellcheck source=../tests/wine_e2e/wine_lib.sh
source "$root/tests/wine_e2e/wine_lib.sh" "$windows/glyphora.exe" "$probe_exe"
wine_session

BIG_TEXT='ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789#$%&'

# A figure of Google Benchmark's console table: the time of the benchmark named, in ms.
linux_figure() {
    awk -v name="$1" '$1 ~ "^" name { print $2; exit }' "$WORK/linux.txt"
}

# The value of NAME=value in a line of the probe's.
field() {
    sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2"
}

# Resident memory of the program's process in MB, now and at its peak.
resident_mb() {
    awk '/^VmRSS:/ { now = $2 } /^VmHWM:/ { peak = $2 }
        END { printf "%.0f (peak %.0f)", now / 1024, peak / 1024 }' "/proc/$APP_PID/status"
}

echo "Linux: $linux_bench on the same display" >&2
"$linux_bench" --benchmark_format=console >"$WORK/linux.txt" 2>/dev/null
big_folder="${TMPDIR:-/tmp}/glyphora-bench-big/img"
[ -f "$big_folder/A.bmp" ] || fail "the Linux benchmark left no big pictures in $big_folder"

echo "Wine: keystrokes with the default pictures" >&2
start_glyphora
sleep 1
wine_default=$(probe keystrokes 200)
wine_default_rss=$(resident_mb)
close_glyphora

echo "Wine: keystrokes with 40 pictures of 2048 x 2048" >&2
cp "$big_folder"/* "$APP_DIR/img/"
start_glyphora
wine_big=$(probe keystrokes 10 "$BIG_TEXT")
wine_big_rss=$(resident_mb)
close_glyphora

echo "Wine: start to first paint" >&2
rm -rf "$APP_DIR/img"
cp -r "$windows/img" "$APP_DIR/img"
wine_start=$(probe first-paint "$(winpath "$EXE")" 10)

exe_size=$(stat -c %s "$windows/glyphora.exe")
dlls=$(x86_64-w64-mingw32-objdump -p "$windows/glyphora.exe" | sed -n 's/^\s*DLL Name: //p' |
    sort -f | tr '\n' ' ')

cat <<EOF
Figure                                        Linux (Qt, xcb)      Wine (Win32)
keystroke, default pictures (ms, mean)        $(linux_figure BM_KeystrokeDefaultPictures)   $(field mean_ms "$wine_default")
keystroke, 40 x 2048x2048x32 (ms, mean)       $(linux_figure BM_KeystrokeBigPictures)   $(field mean_ms "$wine_big")
  of it the render, default / big (ms)        -      $(field render_mean_ms "$wine_default") / $(field render_mean_ms "$wine_big")
start to first paint (ms, median)             $(linux_figure BM_StartToFirstPaint)   $(field median_ms "$wine_start")
resident memory, default / big shown (MB)     see below  $wine_default_rss / $wine_big_rss

Wine, in full:
  default pictures: $wine_default
  big pictures:     $wine_big
  first paint:      $wine_start
glyphora.exe: $exe_size bytes; imports: $dlls

Linux, in full:
$(cat "$WORK/linux.txt")
EOF
