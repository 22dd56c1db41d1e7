#!/usr/bin/env bash
# Installs the dependencies, builds, and starts the main program TESVA_2003.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -x build/bin/TESVA_2003 ]; then exec build/bin/TESVA_2003 "$@"; fi
echo "The main program was not built." >&2
exit 1
