#!/usr/bin/env bash
# Runs the window's test program, built for Windows, under Wine as the end-to-end tests run the
# program: on an X server of its own with a window manager, in their Wine prefix with the
# window's font, so that the window has its designed size and paints on a screen.
#
#   window_tests.sh GLYPHORA_EXE WINE_PROBE_EXE TEST_PROGRAM [ARGUMENTS...]
set -euo pipefail
# shellcheck source=wine_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_lib.sh"
TEST_PROGRAM=${3:?usage: $0 GLYPHORA_EXE WINE_PROBE_EXE TEST_PROGRAM [ARGUMENTS...]}
shift 3

wine_session
wine "$TEST_PROGRAM" "$@" </dev/null
