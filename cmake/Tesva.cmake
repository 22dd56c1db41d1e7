# Shared helpers for the project's targets.

# The program folder of a build: read database, ModImp/ and the other shipped data.
set(TESVA_PROGRAM_DIR ${CMAKE_BINARY_DIR}/share/tesva2003 CACHE INTERNAL "")
set(TESVA_SOURCE_DATA_DIR ${CMAKE_SOURCE_DIR}/data CACHE INTERNAL "")

# The program folder of an installation, relative to its prefix: it holds programs (the print
# module) beside the data they read, and it is never the user's data folder
# ($XDG_DATA_HOME/tesva2003, ~/.local/share/tesva2003), even for an installation into ~/.local.
# A fixed name, not the platform's library folder (lib/x86_64-linux-gnu under /usr): the
# programs find it from their bin/ by this name alone.
set(TESVA_INSTALL_PROGRAM_DIR lib/tesva2003 CACHE INTERNAL "")

# What the two steps of the uninstaller's list (uninstaller/Lista.cmake) know of the layout.
include(GNUInstallDirs)
set(TESVA_LISTA_AJUSTES "
  set(TESVA_LISTA_BIN \"${CMAKE_INSTALL_BINDIR}\")
  set(TESVA_LISTA_DATOS \"${CMAKE_INSTALL_DATADIR}\")
  set(TESVA_LISTA_PROGRAMA \"${TESVA_INSTALL_PROGRAM_DIR}\")
")
# The first install rule of the tree (this file is read before any folder's rules): what the
# uninstaller's list must know of the prefix before anything is installed (which folders exist),
# and the checks that stop an installation before anything is written.
install(CODE "
  set(TESVA_LISTA_PASO inicio)
  ${TESVA_LISTA_AJUSTES}
  include(\"${CMAKE_SOURCE_DIR}/uninstaller/Lista.cmake\")
")

# A second process locale under which every test executable runs once more,
# so that no result may depend on the process locale.
set(TESVA_SECOND_LOCALE "de_DE.UTF-8" CACHE STRING "Extra locale for the test runs")

# tesva_add_test(<name> SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest executable beside the code it tests; registered with ctest
# test by test, and once more as a whole under the second locale.
function(tesva_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tesva_testmain GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE TESVA_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/platform/testing/Printers.h)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    TEST_LIST ${name}_TESTS
    DISCOVERY_TIMEOUT 60)
  # The discovery flattens list values given as PROPERTIES (two variables of ENVIRONMENT, or two
  # labels, come out as property names), so the discovered tests get theirs from a file of our own
  # that ctest reads after the discovered list.
  set(_props ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(GENERATE OUTPUT ${_props} CONTENT
    "if(NOT \"\${${name}_TESTS}\" STREQUAL \"\")\n  set_tests_properties(\${${name}_TESTS} PROPERTIES\n    ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8]==]\n    LABELS [==[${T_LABELS}]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_props})
  add_test(NAME ${name}.locale COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name}.locale PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${TESVA_SECOND_LOCALE};LANG=${TESVA_SECOND_LOCALE}"
    LABELS "${T_LABELS}")
endfunction()

# tesva_add_benchmark(<name> SOURCES ... LIBS ...): built when Google Benchmark is present; never a test.
# Its main (platform/testing/benchmain.cpp) fails every benchmark during which a message box showed.
function(tesva_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(TARGET benchmark::benchmark)
    add_executable(${name} ${B_SOURCES})
    target_link_libraries(${name} PRIVATE ${B_LIBS} tesva_benchmain)
  endif()
endfunction()
