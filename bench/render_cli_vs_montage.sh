#!/usr/bin/env bash
# glyphora-render against ImageMagick's montage, side by side in one run: one 40-cell picture
# as a whole process (hyperfine, peak memory from /usr/bin/time), and batches of 1,000 lines as
# BMP and PNG (time per picture, peak memory). Needs hyperfine and imagemagick (Debian).
#   bench/render_cli_vs_montage.sh [BUILD_DIR] [OUTPUT_DIR]
# OUTPUT_DIR defaults to a folder in /dev/shm: on a disk, each file's flush to the disk before
# it replaces the old one (as the window's save does) costs more than making the picture.
set -euo pipefail
build=$(realpath "${1:-build}")
out=${2:-$(mktemp -d /dev/shm/glyphora-bench.XXXXXX)}
render="$build/glyphora-render"
img="$build/img"
text="TRANSLATOR BY TALVEN DESIGN ABCDEFGHIJKL"

# The same 40 pictures for montage, in reading order; a space and a missing letter are blank.
pictures=()
for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    if [ "$c" != " " ] && [ -f "$img/$c.bmp" ]; then pictures+=("$img/$c.bmp"); else pictures+=("$img/blank.bmp"); fi
done
montage=(montage -filter point -geometry 55x55+0+0 -tile 10x4 "${pictures[@]}" "$out/montage.bmp")

hyperfine -N --warmup 3 --runs 40 "$render -o $out/one.bmp '$text'" "${montage[*]}"
echo "peak memory, one picture:"
/usr/bin/time -f "  glyphora-render %M KB" "$render" -o "$out/one.bmp" "$text"
/usr/bin/time -f "  montage         %M KB" "${montage[@]}"

names="$out/names.txt"
for ((i = 1; i <= 1000; i++)); do echo "name number $i"; done >"$names"
for format in bmp png; do
    /usr/bin/time -f "1,000-line batch, $format: %e s, %M KB peak" \
        "$render" -o "$out/label-%04d.$format" <"$names"
done
[ -n "${2:-}" ] || rm -rf "$out"
