#!/usr/bin/env bash
# glyphora-render.exe under Wine beside the Linux build's glyphora-render, in one run, with the
# default pictures: the start alone (--version), one picture as a whole process (hyperfine), a
# batch of 1,000 lines as BMP and as PNG (time per picture), and the sizes of the installer and
# the zip. Run by hand; prints a table.
#   bench/render_cli_wine_vs_linux.sh [WINDOWS_BUILD [LINUX_BUILD]]  (build-windows/, build/)
# The Windows build needs glyphora-render.exe and the packages (scripts/build-windows.sh), the
# Linux one glyphora-render.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
windows=$(cd "${1:-$root/build-windows}" && pwd)
linux=$(cd "${2:-$root/build}" && pwd)
for program in "$windows/glyphora-render.exe" "$linux/glyphora-render"; do
    [ -f "$program" ] || { echo "no $program" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "needs hyperfine (Debian)" >&2; exit 1; }

work=$(mktemp -d)
# shellcheck source=../scripts/wine-env.sh
source "$root/scripts/wine-env.sh" "$windows"
trap 'glyphora_wine_stop; rm -rf "$work"' EXIT
# With forward slashes, which Wine takes too: hyperfine reads back slashes as escapes.
win_work="Z:$work"
text="TRANSLATOR BY TALVEN DESIGN"
exe="$windows/glyphora-render.exe"
native="$linux/glyphora-render"

# The mean of hyperfine's one command, in ms.
mean_ms() {
    hyperfine -N --warmup 3 --runs "$1" --export-json "$work/h.json" "$2" >/dev/null 2>&1
    python3 -c 'import json,sys; print("%.1f" % (json.load(open(sys.argv[1]))["results"][0]["mean"] * 1000))' "$work/h.json"
}

# Milliseconds per picture of a batch of 1,000 lines.
batch_ms() {
    local start end
    start=$(date +%s%N)
    "$@" <"$work/lines.txt" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$(((end - start) / 1000000)) / 1000" | bc -l | xargs printf '%.2f'
}

for i in $(seq 1000); do
    echo "line $i of the batch"
done >"$work/lines.txt"

printf '%-34s %12s %12s\n' "" "Linux" "Wine"
printf '%-34s %12s %12s\n' "start alone (--version), ms" \
    "$(mean_ms 30 "$native --version")" "$(mean_ms 10 "wine $exe --version")"
printf '%-34s %12s %12s\n' "one picture, BMP, ms" \
    "$(mean_ms 30 "$native -o $work/one.bmp '$text'")" \
    "$(mean_ms 10 "wine $exe -o $win_work/one.bmp '$text'")"
printf '%-34s %12s %12s\n' "one picture, PNG, ms" \
    "$(mean_ms 30 "$native -o $work/one.png '$text'")" \
    "$(mean_ms 10 "wine $exe -o $win_work/one.png '$text'")"
printf '%-34s %12s %12s\n' "batch of 1,000, BMP, ms a picture" \
    "$(batch_ms "$native" -o "$work/l-%d.bmp")" \
    "$(batch_ms wine "$exe" -o "$win_work/w-%d.bmp")"
printf '%-34s %12s %12s\n' "batch of 1,000, PNG, ms a picture" \
    "$(batch_ms "$native" -o "$work/l-%d.png")" \
    "$(batch_ms wine "$exe" -o "$win_work/w-%d.png")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")
for file in "glyphora-$version-setup.exe" "glyphora-$version-win64.zip"; do
    if [ -f "$windows/$file" ]; then
        printf '%-34s %25s\n' "$file, bytes" "$(stat -c %s "$windows/$file")"
    fi
done
