#!/usr/bin/env bash
# The installer under Wine, in a prefix made afresh for the test, as on a new user's machine: a
# silent install puts the program, its pictures, glyphora-render.exe and the licence under
# %LOCALAPPDATA%\Programs\Glyphora, a shortcut in the user's Start menu and the uninstall entry
# under the user's own key; the installed program starts from there and shows its pictures; a
# silent uninstall removes all that was installed and leaves the settings, the user's own
# pictures and a picture the user added to the installed folder.
#   installer.sh SETUP_EXE WINE_PROBE_EXE
set -euo pipefail

# shellcheck source=wine_lib.sh
source "$(dirname "$0")/wine_lib.sh"
[ -f "$PROGRAM" ] || fail "no installer $PROGRAM: scripts/build-windows.sh makes it"
version=$(basename "$PROGRAM" | sed -n 's/^glyphora-\(.*\)-setup\.exe$/\1/p')
UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Glyphora'

start_display
wine_prefix "$WORK/fresh"

# A folder of the user as Windows names it, and as this machine does.
user_folder() {
    wine cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r'
}
unix_path() {
    winepath -u "$1" 2>/dev/null
}
# The data of value NAME under KEY ("REG_SZ data"), or nothing.
key_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^    $2    \(REG_[A-Z_]*\)    /\1 /p" || true
}
# Whether the registry has KEY; `wine reg` tells its absence on standard output.
key_exists() {
    wine reg query "$1" </dev/null >/dev/null 2>&1
}
# The files under a folder, relative to it, sorted.
files_under() {
    (cd "$1" && find . -type f | sort)
}

windows_dir="$(user_folder LOCALAPPDATA)\\Programs\\Glyphora"
dir=$(unix_path "$windows_dir")
shortcut=$(unix_path "$(user_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")/Glyphora.lnk
own_pictures=$(unix_path "$(user_folder APPDATA)\\Glyphora\\img")
[ ! -e "$dir" ] || fail "the fresh prefix has $dir already"

# 1. The silent install.
wine "$PROGRAM" /S </dev/null >>"$WORK/setup.log" 2>&1 || fail "the silent install failed"
for file in glyphora.exe glyphora-render.exe LICENSE README.txt uninstall.exe; do
    [ -f "$dir/$file" ] || fail "the install has no $file"
done
cmp "$dir/LICENSE" "$(dirname "$0")/../../LICENSE" || fail "the installed licence differs"
diff <(files_under "$(dirname "$PROGRAM")/img") <(files_under "$dir/img") ||
    fail "the installed pictures are not the build's"
[ -f "$shortcut" ] || fail "no shortcut $shortcut"
grep -aq 'glyphora\.exe' "$shortcut" || fail "the shortcut does not name glyphora.exe"
[ "$(key_value "$UNINSTALL_KEY" DisplayName)" = "REG_SZ Glyphora" ] ||
    fail "the uninstall entry's name is '$(key_value "$UNINSTALL_KEY" DisplayName)'"
[ "$(key_value "$UNINSTALL_KEY" DisplayVersion)" = "REG_SZ $version" ] ||
    fail "the uninstall entry's version is '$(key_value "$UNINSTALL_KEY" DisplayVersion)'"
[ "$(key_value "$UNINSTALL_KEY" Publisher)" = "REG_SZ Quendra" ] || fail "no publisher"
[ "$(key_value "$UNINSTALL_KEY" DisplayIcon)" = "REG_SZ $windows_dir\\glyphora.exe,0" ] ||
    fail "the uninstall entry's icon is '$(key_value "$UNINSTALL_KEY" DisplayIcon)'"
[ "$(key_value "$UNINSTALL_KEY" QuietUninstallString)" = \
    "REG_SZ \"$windows_dir\\uninstall.exe\" /S" ] ||
    fail "the quiet uninstall is '$(key_value "$UNINSTALL_KEY" QuietUninstallString)'"
[ "$(key_value "$UNINSTALL_KEY" UninstallString)" = "REG_SZ \"$windows_dir\\uninstall.exe\"" ] ||
    fail "the uninstall is '$(key_value "$UNINSTALL_KEY" UninstallString)'"
for flag in NoModify NoRepair; do
    [ "$(key_value "$UNINSTALL_KEY" $flag)" = "REG_DWORD 0x1" ] || fail "$flag is not 1"
done
size=$(key_value "$UNINSTALL_KEY" EstimatedSize)
size_kb=$(du -sk "$dir" | cut -f1)
if [[ $size != "REG_DWORD 0x"* ]] || ! at_least $((${size#REG_DWORD })) $((size_kb / 2)); then
    fail "the estimated size '$size' is not about the folder's $size_kb KB"
fi

# 2. The installed program, started by its Windows path from another working folder, shows the
# default text from the installed pictures: ink in the cells of letters, none in blank cells.
# shellcheck disable=SC2034 # EXE is read by start_glyphora, BACKGROUND by ink
EXE="$windows_dir\\glyphora.exe"
start_glyphora
# shellcheck disable=SC2034
BACKGROUND=$(probe syscolor 5)
text="TRANSLATOR    BY      TALVEN    DESIGN"
drawn() {
    local k c
    for k in $(seq 40); do
        c=${text:k-1:1}
        if [ -n "$c" ] && [ "$c" != " " ]; then
            at_least "$(ink "$k")" 0.05 || return 1
        else
            [ "$(ink "$k")" = 0 ] || return 1
        fi
    done
}
shot_until drawn || fail "the installed program does not show its pictures"
close_glyphora
key_exists "$REG_KEY" || fail "the program stored no settings"

# 3. The silent uninstall; the uninstaller runs on from a copy of itself and returns at once.
mkdir -p "$own_pictures"
cp "$dir/img/A.bmp" "$own_pictures/A.bmp"
cp "$dir/img/B.bmp" "$dir/img/ж.bmp"
wine "$windows_dir\\uninstall.exe" /S </dev/null >>"$WORK/setup.log" 2>&1 ||
    fail "the silent uninstall failed"
# Its entry goes last: when that has gone, the uninstaller is done.
for _ in $(seq 100); do
    key_exists "$UNINSTALL_KEY" || break
    sleep 0.2
done
! key_exists "$UNINSTALL_KEY" || fail "the uninstall left its entry"
[ "$(files_under "$dir")" = "./img/ж.bmp" ] ||
    fail "the uninstall left $(files_under "$dir" | grep -v 'ж.bmp' | head -n 5 | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstall left the shortcut"
key_exists "$REG_KEY" || fail "the uninstall removed the settings"
[ -f "$own_pictures/A.bmp" ] || fail "the uninstall removed the user's own pictures"
echo "1 passed, 0 failed"
