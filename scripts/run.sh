#!/usr/bin/env bash
# Installs the dependencies, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
for p in TESVA_2003 XWMODIMP; do
  if [ -x "build/bin/$p" ]; then exec "build/bin/$p" "$@"; fi
done
echo "No program was built." >&2
exit 1
