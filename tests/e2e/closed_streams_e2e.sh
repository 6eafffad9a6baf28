#!/usr/bin/env bash
# End to end: started with its standard streams closed (`glyphora <&- >&- 2>&-`), the program
# still shows its window and ends normally; before, the X connection took descriptor 2 and a
# warning written there hung the start.
#   closed_streams_e2e.sh PROGRAM
set -euo pipefail

# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

start_display
mkdir -p "$WORK/home/.config"
env HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" \
    XDG_DATA_HOME="$WORK/home/.local/share" "$PROGRAM" <&- >&- 2>&- &
APP_PID=$!
WID=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glyphora$' | head -n 1) ||
    fail "the window did not appear with the standard streams closed"
close_program
