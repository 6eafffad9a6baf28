#!/usr/bin/env bash
# The Debian package as a distribution and a user take it: made by scripts/package-deb.sh from
# this build, checked by lintian and apt, unpacked into a root of its own (dpkg-deb -x) and run
# from there without a display and in an X server, with the installed pictures, a user's own
# and a folder named on the command line.
#   package_test.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail

SOURCE_DIR=${1:?usage: $0 SOURCE_DIR BUILD_DIR VERSION}
BUILD_DIR=${2:?}
VERSION=${3:?}
# shellcheck source=../e2e/lib.sh
source "$SOURCE_DIR/tests/e2e/lib.sh" "(unpacked below)"

# A picture that the default set's description does not name goes into the package all the same.
EXTRA="$BUILD_DIR/img/package-test-extra.bmp"
trap 'rm -f "$EXTRA"; e2e_cleanup' EXIT
cp "$BUILD_DIR/img/A.bmp" "$EXTRA"
ls -A "$BUILD_DIR/img" >"$WORK/pictures.expected"
"$SOURCE_DIR/scripts/package-deb.sh" "$BUILD_DIR" "$WORK/out" >"$WORK/package.log" 2>&1 ||
    fail "package-deb.sh failed: $(tail -n 20 "$WORK/package.log")"
rm -f "$EXTRA"
DEB="$WORK/out/glyphora_${VERSION}_amd64.deb"
[ -f "$DEB" ] || fail "no $(basename "$DEB"): $(ls "$WORK/out")"

# 1. What a distribution checks.
field() { dpkg-deb --field "$DEB" "$1"; }
[ "$(field Version)" = "$VERSION" ] || fail "Version is $(field Version)"
[ "$(field Section)" = graphics ] || fail "Section is $(field Section)"
[[ "$(field Depends)" == *libqt6widgets6* ]] || fail "Depends lacks Qt: $(field Depends)"
[ "$(field Description | sed -n 2p)" != "" ] || fail "the description has no long part"
lintian --allow-root --fail-on error "$DEB" \
    >"$WORK/lintian.log" 2>&1 || fail "lintian: $(cat "$WORK/lintian.log")"
apt-get install --simulate "$DEB" >"$WORK/apt.log" 2>&1 ||
    fail "apt cannot install it: $(tail -n 5 "$WORK/apt.log")"

# 2. What the package holds.
dpkg-deb -x "$DEB" "$WORK/root"
USR="$WORK/root/usr"
[ "$(readlink "$USR/bin/glyphora")" = ../lib/glyphora/glyphora ] || fail "bin/glyphora link"
[ "$(readlink "$USR/bin/glyphora-render")" = ../lib/glyphora/glyphora-render ] ||
    fail "bin/glyphora-render link"
[ "$(readlink "$USR/lib/glyphora/img")" = ../../share/glyphora/img ] || fail "img link"
ls -A "$USR/share/glyphora/img" | diff "$WORK/pictures.expected" - >"$WORK/pictures.diff" ||
    fail "the packaged pictures differ from the build's: $(cat "$WORK/pictures.diff")"
file "$USR/lib/glyphora/glyphora" | grep -q ', stripped' || fail "the program is not stripped"
desktop-file-validate "$USR/share/applications/org.glyphora.Glyphora.desktop" ||
    fail "the desktop entry is not valid"
appstreamcli validate --no-net "$USR/share/metainfo/org.glyphora.Glyphora.metainfo.xml" \
    >"$WORK/appstream.log" 2>&1 || fail "metainfo: $(cat "$WORK/appstream.log")"
grep -q "<release version=\"$VERSION\"" "$USR/share/metainfo/org.glyphora.Glyphora.metainfo.xml" ||
    fail "the metainfo has no release $VERSION"
for size in 48 128 256; do
    icon="$USR/share/icons/hicolor/${size}x$size/apps/org.glyphora.Glyphora.png"
    [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x$size" ] || fail "icon $icon"
done
[ -f "$USR/share/icons/hicolor/scalable/apps/org.glyphora.Glyphora.svg" ] || fail "no SVG icon"
for page in "$USR"/share/man/man1/*.1.gz; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$WORK/man.log"
    [ ! -s "$WORK/man.log" ] || fail "$page: $(cat "$WORK/man.log")"
done
[ -f "$USR/share/man/man1/glyphora.1.gz" ] || fail "no manual page glyphora(1)"
[ -f "$USR/share/man/man1/glyphora-render.1.gz" ] || fail "no manual page glyphora-render(1)"
for completion in bash-completion/completions/glyphora-render zsh/vendor-completions/_glyphora-render \
    fish/vendor_completions.d/glyphora-render.fish; do
    [ -f "$USR/share/$completion" ] || fail "no completion $completion"
done
zcat "$USR/share/doc/glyphora/changelog.gz" | head -n 1 | grep -q "^glyphora ($VERSION)" ||
    fail "the changelog does not start with $VERSION"
grep -q '^License: Expat$' "$USR/share/doc/glyphora/copyright" || fail "copyright"

# 3. Run from the unpacked root, through the link in bin/.
PROGRAM="$USR/bin/glyphora"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PROGRAM" --version) ||
    fail "--version without a display failed"
[ "$version" = "glyphora $VERSION" ] || fail "--version printed $version"

start_display
# Shoots the window until cell k shows a picture; the background comes from the margin.
wait_for_ink() {
    for _ in $(seq 50); do
        shot
        BACKGROUND=$(pixel "$WORK/shot.png" 3 3)
        at_least "$(ink "$1")" 0.05 && return 0
        sleep 0.1
    done
    fail "cell $1 shows no picture ($2)"
}

# The installed pictures, found beside the executable through the links: the default text's
# first letter in cell 1, and cell 40 blank.
start_program
wait_for_ink 1 "installed pictures"
at_least 0 "$(ink 40)" || fail "cell 40 is not blank with the installed pictures"
close_program

# A user's own alphabet replaces the installed one: its blank is the installed A, so cell 40
# shows a picture.
mkdir -p "$WORK/home/.local/share/glyphora/img"
cp "$USR/share/glyphora/img/A.bmp" "$WORK/home/.local/share/glyphora/img/blank.bmp"
start_program
wait_for_ink 40 "the user's own blank"
close_program

# A folder named on the command line replaces both: its blank is the installed B, so cell 40
# shows what cell 40 of the installed B looks like, not the user's A.
mkdir -p "$WORK/given"
cp "$USR/share/glyphora/img/B.bmp" "$WORK/given/blank.bmp"
start_program -- --pictures "$WORK/given"
wait_for_ink 40 "the command line's blank"
read -r x y < <(cell_xy 40)
convert "$WORK/shot.png" -crop "55x55+$x+$y" +repage "$WORK/given40.png"
convert "$USR/share/glyphora/img/B.bmp" -sample '55x55!' "$WORK/b.png"
close_program
# The window draws B's magenta transparent; compare the shapes only: where B has ink.
differ=$(convert "$WORK/given40.png" -fill black +opaque "$BACKGROUND" -fill white \
    -opaque "$BACKGROUND" "$WORK/given-mask.png" && convert "$WORK/b.png" -fill white \
    -opaque "$(pixel "$WORK/b.png" 0 54)" -fill black +opaque white "$WORK/b-mask.png" &&
    compare -metric AE "$WORK/given-mask.png" "$WORK/b-mask.png" null: 2>&1) || true
[ "$differ" = 0 ] || fail "cell 40 is not the command line's B: $differ pixels differ"
echo "1 passed, 0 failed"
