#!/usr/bin/env bash
# Installs the dependencies, builds, and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600)
# The fuzz targets, built with clang in a folder of their own: each runs its seed corpus and
# a short fuzzing session.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTESVA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target tesva_fuzz
cd build-fuzz
QT_QPA_PLATFORM=offscreen ctest -L fuzz --output-on-failure -j 4 --timeout 300
