#!/usr/bin/env bash
# End to end under Wine: glyphora.exe started on a screen of 96, 120, 144 and 192 pixels per
# inch (the prefix's LogPixels). At each the window's font is the designed one (8 points) at
# that many pixels per inch, the client area and every cell the design scaled by that font's
# text height over the designed 13, and each cell of the default text shows its picture.
#   dpi.sh GLYPHORA_EXE WINE_PROBE_EXE
set -euo pipefail

# shellcheck source=wine_lib.sh
source "$(dirname "$0")/wine_lib.sh"

# The other tests of the prefix expect the designed pixels per inch.
set_pixels_per_inch() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        </dev/null >/dev/null 2>&1 || fail "Wine did not take LogPixels $1"
}
dpi_cleanup() {
    if [ -n "${WINE_SESSION:-}" ]; then
        set_pixels_per_inch 96 || true
    fi
    wine_cleanup
}
trap dpi_cleanup EXIT

# The toolkit's rounding of v * m / d to the nearest whole number.
scale() {
    echo $((($1 * $2 + $3 / 2) / $3))
}

wine_session
text="TRANSLATOR    BY      TALVEN    DESIGN"
for c in T R A N S L O B Y V E D I G; do
    write_letter "$c"
done
BACKGROUND=$(hex_rgb "$(probe syscolor 5)")
xs=(4 65 126 187 247 307 367 428 488 548)
ys=(5 63 123 181)

for ppi in 96 120 144 192; do
    set_pixels_per_inch "$ppi"
    # Every start as a first one: a stored position belongs to another scale.
    wine reg delete "$REG_KEY" /f </dev/null >/dev/null 2>&1 || true
    height=$(probe text-height "MS Sans Serif" "-$(scale 11 "$ppi" 96)")
    [ "$height" -gt 0 ] || fail "no text height at $ppi pixels per inch"
    start_glyphora "$(scale 611 "$height" 13)x$(scale 273 "$height" 13)"
    # Each cell's centre, inside the picture area's border of 2 pixels, which does not scale.
    centre_is() {
        local k=$1 colour=$2 left right top bottom
        left=$(scale "${xs[(k - 1) % 10]}" "$height" 13)
        right=$(scale $((xs[(k - 1) % 10] + 55)) "$height" 13)
        top=$(scale "${ys[(k - 1) / 10]}" "$height" 13)
        bottom=$(scale $((ys[(k - 1) / 10] + 55)) "$height" 13)
        [ "$(rgb_at "$WORK/shot.png" $((2 + (left + right) / 2)) $((2 + (top + bottom) / 2)))" = \
            "$colour" ]
    }
    all_cells() {
        local k c
        for k in $(seq 40); do
            c=${text:k-1:1}
            if [ -n "$c" ] && [ "$c" != " " ]; then
                centre_is "$k" "$(letter_rgb "$c")" || return 1
            else
                centre_is "$k" "$BACKGROUND" || return 1
            fi
        done
    }
    shot_until all_cells || fail "at $ppi pixels per inch the cells do not show the default text"
    close_glyphora
done
echo "1 passed, 0 failed"
