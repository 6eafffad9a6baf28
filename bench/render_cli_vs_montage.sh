#!/usr/bin/env bash
# glyphora-render against ImageMagick's montage, side by side in one run:
#  - one 40-cell picture as a whole process, written durably to the disk and to memory (/dev/shm),
#    beside montage making the same picture and beside glyphora-render --version, the process's
#    floor: wall time (hyperfine), peak memory and pages touched (/usr/bin/time);
#  - batches of 1,000 lines as BMP and as PNG, on the disk and in memory: time per picture;
#  - the fit layout at scale 8 with 200 characters.
# Needs hyperfine, jq and imagemagick (Debian).
#   bench/render_cli_vs_montage.sh [BUILD_DIR] [DISK_DIR]
# DISK_DIR, where the disk's files go, defaults to a new folder in /var/tmp: /tmp may be a memory
# file system, and a file flushed there costs nothing, which is not what a user's disk does.
set -euo pipefail
build=$(realpath "${1:-build}")
disk=${2:-$(mktemp -d /var/tmp/glyphora-bench.XXXXXX)}
shm=$(mktemp -d /dev/shm/glyphora-bench.XXXXXX)
json=$(mktemp -d /dev/shm/glyphora-bench-json.XXXXXX)
render="$build/glyphora-render"
img="$build/img"
text="TRANSLATOR BY TALVEN DESIGN ABCDEFGHIJKL"
trap 'rm -rf "$shm" "$json"; [ -n "${2:-}" ] || rm -rf "$disk"' EXIT

echo "disk folder $disk on $(df --output=fstype "$disk" | tail -1), memory folder $shm"

# The same 40 pictures for montage, in reading order; a space and a missing letter are blank.
pictures=()
for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    if [ "$c" != " " ] && [ -f "$img/$c.bmp" ]; then pictures+=("$img/$c.bmp"); else pictures+=("$img/blank.bmp"); fi
done
montage=(montage -filter point -geometry 55x55+0+0 -tile 10x4 "${pictures[@]}" "$disk/montage.bmp")

# Mean wall time in milliseconds of each command of a hyperfine JSON export, one a line.
means() { jq -r '.results[].mean * 1000' "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo
echo "== one 40-cell picture, as a whole process"
hyperfine -N --warmup 3 --runs 40 --export-json "$json/one.json" \
    -n "glyphora-render, BMP to the disk" "$render -o $disk/one.bmp '$text'" \
    -n "glyphora-render, BMP to memory" "$render -o $shm/one.bmp '$text'" \
    -n "glyphora-render --version" "$render --version" \
    -n "montage, BMP to the disk" "${montage[*]}"
mapfile -t one < <(means "$json/one.json")
# Peak resident memory (KB) and pages touched (minor page faults), the median of five runs.
peak() {
    for _ in 1 2 3 4 5; do /usr/bin/time -f "%M %R" "$@" 2>&1 >/dev/null | tail -1; done |
        sort -n | sed -n 3p
}
read -r rDisk pDisk < <(peak "$render" -o "$disk/one.bmp" "$text")
read -r rVersion pVersion < <(peak "$render" --version)
read -r rMontage pMontage < <(peak "${montage[@]}")
printf '%-34s %9s %9s %7s %11s\n' "" "wall ms" "peak KB" "pages" "vs montage"
printf '%-34s %9.2f %9d %7d %5sx %4sx\n' "glyphora-render, BMP to the disk" "${one[0]}" "$rDisk" \
    "$pDisk" "$(ratio "${one[0]}" "${one[3]}")" "$(ratio "$rDisk" "$rMontage")"
printf '%-34s %9.2f\n' "glyphora-render, BMP to memory" "${one[1]}"
printf '%-34s %9.2f %9d %7d\n' "glyphora-render --version" "${one[2]}" "$rVersion" "$pVersion"
printf '%-34s %9.2f %9d %7d\n' "montage, BMP to the disk" "${one[3]}" "$rMontage" "$pMontage"
echo "start-up (--version) is $(ratio "${one[2]}" "${one[0]}") of the one-shot's wall time to the disk"

echo
echo "== batches of 1,000 lines, time per picture"
names="$shm/names.txt"
for ((i = 1; i <= 1000; i++)); do echo "name number $i"; done >"$names"
# Every run after the first replaces the 1,000 files that the one before it made.
for format in bmp png; do
    for where in "$disk" "$shm"; do
        # Through the shell, for the redirection: its few milliseconds are lost in the seconds.
        hyperfine --warmup 1 --runs 3 --export-json "$json/batch.json" --style none \
            "$render -o $where/label-%04d.$format <$names" >/dev/null
        perPicture=$(means "$json/batch.json")
        read -r rBatch _ < <(/usr/bin/time -f "%M %R" "$render" -o "$where/label-%04d.$format" \
            <"$names" 2>&1 >/dev/null | tail -1)
        printf '  %s on %-36s %6.3f ms a picture, %6d KB peak\n' "$format" "$where" \
            "$(awk -v t="$perPicture" 'BEGIN { print t / 1000 }')" "$rBatch"
    done
done

echo
echo "== the fit layout at scale 8, 200 characters"
long=$text$text$text$text$text
hyperfine -N --warmup 1 --runs 5 -n "fit layout, scale 8, 200 characters, BMP to memory" \
    "$render --layout fit --scale 8 -o $shm/long.bmp '$long'"
/usr/bin/time -f "  peak memory %M KB" "$render" --layout fit --scale 8 -o "$shm/long.bmp" "$long"
