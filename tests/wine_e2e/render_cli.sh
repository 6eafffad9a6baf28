#!/usr/bin/env bash
# glyphora-render.exe under Wine against the Linux build's glyphora-render: for a table of
# texts, over a picture folder whose name and pictures lie outside the Basic Multilingual Plane,
# the same BMP bytes, single and as a batch from standard input with Windows line ends, written
# to such a path; a PNG, opaque and transparent, that reads back as the Linux build's pixels;
# the same messages and exit statuses for a wrong option and a broken picture.
#   render_cli.sh GLYPHORA_RENDER_EXE LINUX_GLYPHORA_RENDER
set -euo pipefail

# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
LINUX_RENDER=${2:-}
if [ ! -x "$LINUX_RENDER" ]; then
    echo "skipped: no glyphora-render of a Linux build to compare with (build/glyphora-render)"
    exit 77
fi

# Its own prefix's server, as the window's tests have; ended with everything it started.
home="$(dirname "$PROGRAM")/wineprefix/e2e"
mkdir -p "$home"
# shellcheck source=../../scripts/wine-env.sh
source "$(dirname "$0")/../../scripts/wine-env.sh" "$home"
trap 'glyphora_wine_stop; e2e_cleanup' EXIT

winpath() {
    printf 'Z:%s' "${1//\//\\}"
}

# glyphora-render.exe with the output's line ends as they are; its status is the script's.
render_exe() {
    wine "$PROGRAM" "$@"
}

pictures="$WORK/pictures 𝔸"
cp -r "$(dirname "$PROGRAM")/img" "$pictures"
# Pictures named by characters outside the Basic Multilingual Plane, and one by a character
# whose upper case is another: each must be found through its UTF-16 name.
convert -size 55x55 xc:'rgb(200,30,90)' -fill 'rgb(0,255,0)' -draw 'rectangle 0,35 19,54' \
    -type TrueColor "BMP3:$pictures/😀.bmp"
convert -size 40x30 xc:'rgb(20,160,220)' -type TrueColor "BMP3:$pictures/𝔸.bmp"
convert -size 55x55 xc:'rgb(240,200,0)' -type TrueColor "BMP3:$pictures/é.bmp"
out="$WORK/out 😀"
mkdir -p "$out/linux" "$out/windows"

texts=(
    "Hello"
    "héllo, wörld!"
    "😀 A𝔸😀"
    "ΑΒΓ ж and 7 & 9"
    "the first forty characters of a longer text are drawn, no more"
    'a/b:c*d?e"f<g>h|i\j'
    ""
)

# 1. One picture per text: the same bytes.
for i in "${!texts[@]}"; do
    text=${texts[$i]}
    "$LINUX_RENDER" --pictures "$pictures" -o "$out/linux/$i 😀.bmp" -- "$text"
    render_exe --pictures "$(winpath "$pictures")" -o "$(winpath "$out/windows/$i 😀.bmp")" \
        -- "$text" || fail "glyphora-render.exe failed on \"$text\""
    cmp "$out/linux/$i 😀.bmp" "$out/windows/$i 😀.bmp" ||
        fail "the picture of \"$text\" differs from the Linux build's"
done

# 2. The same texts as a batch from standard input, each line ended by CR LF.
printf '%s\r\n' "${texts[@]}" >"$WORK/lines.txt"
render_exe --pictures "$(winpath "$pictures")" -o "$(winpath "$out/windows/batch-%d.bmp")" \
    <"$WORK/lines.txt" || fail "the batch failed"
for i in "${!texts[@]}"; do
    cmp "$out/linux/$i 😀.bmp" "$out/windows/batch-$((i + 1)).bmp" ||
        fail "line $((i + 1)) of the batch differs from the Linux build's picture"
done
[ ! -e "$out/windows/batch-$((${#texts[@]} + 1)).bmp" ] || fail "the batch made a picture too many"

# 3. PNG, to a file and to standard output: the Linux build's pixels, an alpha channel only
# when the background is transparent.
for background in "#204060" transparent; do
    "$LINUX_RENDER" --pictures "$pictures" --scale 2 --background "$background" \
        -o "$out/linux/$background.png" "Hé😀"
    render_exe --pictures "$(winpath "$pictures")" --scale 2 --background "$background" \
        -o "$(winpath "$out/windows/$background.png")" "Hé😀" || fail "no PNG made"
    render_exe --pictures "$(winpath "$pictures")" --scale 2 --background "$background" \
        --format png -o - "Hé😀" >"$out/windows/$background-stdout.png" ||
        fail "no PNG written to standard output"
    cmp "$out/windows/$background.png" "$out/windows/$background-stdout.png" ||
        fail "the PNG on standard output differs from the file"
    [ "$(identify -format '%m %wx%h' "$out/windows/$background.png")" = "PNG 1222x490" ] ||
        fail "the $background PNG does not read back as a PNG of 1222 x 490"
    differing=$(compare -metric AE "$out/linux/$background.png" "$out/windows/$background.png" \
        null: 2>&1) || fail "the $background PNG's pixels differ in $differing places"
    channels=$(identify -format '%[channels]' "$out/windows/$background.png")
    expected=$(identify -format '%[channels]' "$out/linux/$background.png")
    [ "$channels" = "$expected" ] || fail "the $background PNG has channels $channels, not $expected"
done

# 4. The same messages and statuses: Linux paths as Windows names them.
expect_same_failure() {
    local linux_status=0 windows_status=0
    "$LINUX_RENDER" "${@//@/$WORK/}" >/dev/null 2>"$WORK/linux.err" || linux_status=$?
    local arg windows_args=()
    for arg in "$@"; do
        if [[ $arg == @* ]]; then
            windows_args+=("$(winpath "$WORK/${arg:1}")")
        else
            windows_args+=("$arg")
        fi
    done
    render_exe "${windows_args[@]}" >/dev/null 2>"$WORK/windows.err" || windows_status=$?
    [ "$windows_status" = "$linux_status" ] ||
        fail "$*: exit status $windows_status, not $linux_status as on Linux"
    local linux_text
    linux_text=$(tr -d '\r' <"$WORK/linux.err")
    linux_text=${linux_text//$WORK/Z:$WORK}
    [ "$(tr -d '\r' <"$WORK/windows.err")" = "${linux_text//\//\\}" ] ||
        fail "$*: the message differs: $(cat "$WORK/windows.err") against $(cat "$WORK/linux.err")"
}
expect_same_failure --scale 12 A
expect_same_failure --bogus A
mkdir -p "$WORK/broken"
printf 'BM broken' >"$WORK/broken/A.bmp"
expect_same_failure --pictures @broken -o @broken.bmp A
[ ! -e "$WORK/broken.bmp" ] || fail "a failed picture left a file"
echo "1 passed, 0 failed"
