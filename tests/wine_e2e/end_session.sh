#!/usr/bin/env bash
# End to end under Wine: the end of the session (WM_QUERYENDSESSION, then WM_ENDSESSION, sent by
# wine_probe as a logout sends them) stores the settings as a close does, and the program ends
# with exit code 0; before, the text typed since the start was lost with the session.
#   end_session.sh GLYPHORA_EXE WINE_PROBE_EXE
set -euo pipefail

# shellcheck source=wine_lib.sh
source "$(dirname "$0")/wine_lib.sh"

TEXT="BYE"

wine_session
for c in B Y E; do
    write_letter "$c"
done
start_glyphora
focus_glyphora
xdotool key End shift+Home
xdotool type --delay 30 "${TEXT,,}"
shot_until cell_is 3 "$(letter_rgb E)" || fail "the typed text was not rendered"

[ "$(probe end-session)" = "query=1" ] || fail "the window objected to the end of the session"
wait_program_end "the end of the session"
[ "$(reg_value txtText_Text)" = "REG_SZ $TEXT" ] ||
    fail "the end of the session did not store the text: txtText_Text is $(reg_value txtText_Text)"
echo "1 passed, 0 failed"
