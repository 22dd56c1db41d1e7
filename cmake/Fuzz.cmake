# Fuzz targets for the readers of outside input (clang only).
#
# With TESVA_FUZZ=ON (a build folder of its own, e.g. build-fuzz/) the whole tree is
# compiled for the fuzzer and the sanitizers, so the targets see the coverage of every
# library they link; without it the targets still build when the compiler is clang, but
# only their own sources are instrumented.
option(TESVA_FUZZ "Instrument the whole tree for the fuzz targets (clang only)" OFF)
set(TESVA_FUZZ_SANITIZERS "fuzzer-no-link,address,undefined")

if(CMAKE_CXX_COMPILER_ID MATCHES Clang)
  set(TESVA_FUZZ_AVAILABLE ON)
  if(NOT TARGET tesva_fuzz)
    add_custom_target(tesva_fuzz)
  endif()
  if(TESVA_FUZZ)
    add_compile_options(-fsanitize=${TESVA_FUZZ_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
elseif(TESVA_FUZZ)
  message(FATAL_ERROR "TESVA_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
endif()

# Seconds of fuzzing per target in the test run, and the longest one input may take.
set(TESVA_FUZZ_SECONDS 20 CACHE STRING "Seconds of fuzzing per fuzz test")
set(TESVA_FUZZ_TIMEOUT 10 CACHE STRING "Per-input timeout of the fuzz tests, in seconds")

# tesva_add_fuzz(<name> SOURCES ... LIBS ... [CORPUS <folder>])
# A libFuzzer executable fuzz_<name>; its seed corpus is the folder tests/fuzz/corpus_<name>
# beside the CMakeLists.txt (or CORPUS). A ctest test fuzz_<name> labelled "fuzz" runs the corpus and then
# fuzzes for TESVA_FUZZ_SECONDS; new inputs go to a scratch folder of the build, never
# into the tree, and a crash input is left as <build folder>/fuzz_<name>-crash-*.
function(tesva_add_fuzz name)
  if(NOT TESVA_FUZZ_AVAILABLE)
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_CORPUS)
    set(F_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/corpus_${name})
  endif()
  set(name fuzz_${name})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/platform/testing)
  target_compile_definitions(${name} PRIVATE TESVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  add_dependencies(tesva_fuzz ${name})
  set(_nuevo ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  add_test(NAME ${name}
    COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && exec \"$0\" \"$1\" \"$2\" -max_total_time=${TESVA_FUZZ_SECONDS} -timeout=${TESVA_FUZZ_TIMEOUT} -rss_limit_mb=2048 -detect_leaks=1 -print_final_stats=1 -artifact_prefix=\"$3\"/${name}-"
      $<TARGET_FILE:${name}> ${_nuevo} ${F_CORPUS} ${CMAKE_CURRENT_BINARY_DIR}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS fuzz
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:fast_unwind_on_malloc=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/fuzz-lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
