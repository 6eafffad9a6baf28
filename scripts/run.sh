#!/usr/bin/env bash
# Sets up what is missing, builds, and starts Glyphora.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$GLYPHORA_BUILD/glyphora"
