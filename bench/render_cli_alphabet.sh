#!/usr/bin/env bash
# glyphora-render --check and --sheet on a large alphabet: 5,000 letter pictures (copies of the
# default ones, named by the CJK ideographs from U+4E00 on) and 200 sequence pictures, timed
# with hyperfine, peak memory from /usr/bin/time.
#   bench/render_cli_alphabet.sh [BUILD_DIR] [OUTPUT_DIR]
# OUTPUT_DIR defaults to a folder in /dev/shm, removed at the end.
set -euo pipefail
build=$(realpath "${1:-build}")
out=${2:-$(mktemp -d /dev/shm/glyphora-bench.XXXXXX)}
render="$build/glyphora-render"
alphabet="$out/alphabet"

mkdir -p "$alphabet/sequences"
cp "$build/img/blank.bmp" "$alphabet/"
mapfile -t defaults < <(find "$build/img" -maxdepth 1 -name '?.bmp' | sort)
python3 - "$alphabet" "${defaults[@]}" <<'PY'
import os, shutil, sys
alphabet, pictures = sys.argv[1], sys.argv[2:]
for i in range(5000):
    shutil.copyfile(pictures[i % len(pictures)], os.path.join(alphabet, chr(0x4E00 + i) + ".bmp"))
for i in range(200):
    name = chr(ord("A") + i // 26) + chr(ord("A") + i % 26)
    shutil.copyfile(pictures[i % len(pictures)], os.path.join(alphabet, "sequences", name + ".bmp"))
PY

hyperfine -N --warmup 1 --runs 5 "$render --pictures $alphabet --check" \
    "$render --pictures $alphabet --sheet -o $out/sheet.png" \
    "$render --pictures $alphabet --sheet -o $out/sheet.bmp"
echo "peak memory:"
/usr/bin/time -f "  --check          %M KB" "$render" --pictures "$alphabet" --check >/dev/null
/usr/bin/time -f "  --sheet as PNG   %M KB" "$render" --pictures "$alphabet" --sheet -o "$out/sheet.png"
echo "sheet: $(stat -c %s "$out/sheet.png") bytes as PNG"
[ -n "${2:-}" ] || rm -rf "$out"
