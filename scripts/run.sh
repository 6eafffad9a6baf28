#!/usr/bin/env bash
# Sets up what building and running need, builds the program and glyphora-render beside it, and
# starts Glyphora with the arguments given.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
glyphora_install_packages "${GLYPHORA_BUILD_PACKAGES[@]}"
glyphora_build_program "$GLYPHORA_BUILD" glyphora glyphora-render
exec "$GLYPHORA_BUILD/glyphora" "$@"
