#!/usr/bin/env bash
# glyphora-render's bash completion: it offers exactly the options that --help shows, and the
# values of the options that take a few, also after "=".
#   completion_test.sh GLYPHORA_RENDER BASH_COMPLETION_FILE
set -euo pipefail

PROGRAM=${1:?usage: $0 GLYPHORA_RENDER BASH_COMPLETION_FILE}
COMPLETION=${2:?}
# shellcheck source=/dev/null
source "$COMPLETION"
failures=0

# complete WORD...: what the completion offers for the last word, one a line, sorted.
complete_words() {
    COMP_WORDS=(glyphora-render "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _glyphora_render
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

check() {
    local label=$1 expected=$2 actual
    shift 2
    actual=$(complete_words "$@")
    if [ "$actual" != "$expected" ]; then
        echo "FAIL $label: offered [$(echo "$actual" | tr '\n' ' ')], not [$(echo "$expected" | tr '\n' ' ')]" >&2
        failures=$((failures + 1))
    fi
}

# Each option at the start of a line of the help, in both its forms.
help_options=$("$PROGRAM" --help | grep -oE '^  (-[a-zA-Z], )?--[a-z-]+' |
    grep -oE -- '-(-[a-z-]+|[a-zA-Z])' | sort)
check every-option "$help_options" -
check one-option "--layout" --la
check a-value "fit" --layout f
check a-value-after-equals "fit" --layout = f
check all-values "ltr
rtl
ttb" --direction ""
check a-value-after-a-text "png" Hello --format p
check no-option-for-a-text "" Hel

[ "$failures" -eq 0 ] || exit 1
echo "7 passed, 0 failed"
