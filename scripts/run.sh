#!/usr/bin/env bash
# Installs the dependencies, builds what the program needs (its three programs, the program
# folder and its data; no test, no benchmark) and starts the main program TESVA_2003.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tesva_producto
if [ -x build/bin/TESVA_2003 ]; then exec build/bin/TESVA_2003 "$@"; fi
echo "The main program was not built." >&2
exit 1
