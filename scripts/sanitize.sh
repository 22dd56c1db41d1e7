#!/usr/bin/env bash
# Builds the tree with gcc under AddressSanitizer and UndefinedBehaviorSanitizer (leak
# detection on) in build-asan/, and runs every test there. Any report fails its test, so the
# run ends clean only when no test met a sanitizer finding.
#   scripts/sanitize.sh [ctest arguments...]   e.g. scripts/sanitize.sh -R lista
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# gcc's "undefined" leaves out float-cast-overflow (a double out of an integer's range cast to
# it): asked for by name, and like the rest a finding ends the test.
checks="address,undefined,float-cast-overflow"
flags="-fsanitize=$checks -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$checks" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=$checks" >/dev/null
cmake --build build-asan -j "$(nproc)"
# The kill sweeps preload a library of their own into their children, ahead of the sanitizer's
# runtime: verify_asan_link_order=0 lets those children start. Leaks inside system libraries
# that the program cannot mend are listed in cmake/fuzz-lsan.supp.
# intercept_tls_get_addr=0: this runtime's own record of each thread's dynamic TLS can hold a
# stale entry (seen in the print module's tests once libcups and its dependencies are loaded),
# and the leak check then crashes reading it at exit ("Tracer caught signal 11"). Without it the
# dynamic TLS blocks are still scanned as the heap blocks they are, reached from the thread.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:verify_asan_link_order=0:detect_stack_use_after_return=0:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/cmake/fuzz-lsan.supp:print_suppressions=0"
cd build-asan
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 1800 "$@"
