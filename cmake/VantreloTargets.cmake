# Each source folder is one static library; new files are picked up without
# touching the build files, so every folder stays one target. A folder with
# rooms (ui/) takes the files of its sub-folders too:
#   vantrelo_library(name folder [RECURSE] libs...)
function(vantrelo_library name folder)
  set(_glob GLOB)
  set(_libs ${ARGN})
  if(ARGV2 STREQUAL "RECURSE")
    set(_glob GLOB_RECURSE)
    list(REMOVE_AT _libs 0)
  endif()
  file(${_glob} _sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${_libs})
endfunction()

# Precompiles headers most files of a target include, with clang only (what
# scripts/test.sh and scripts/run.sh build with): clang loads a precompiled header lazily and
# compiles a file in about half the time with it. GCC 12 loads its
# precompiled Qt and GoogleTest headers eagerly and relocates them, which
# took as long as parsing the headers did, so a GCC build goes without.
# Every file still includes what it uses: the header only goes first.
option(VANTRELO_PCH "Precompile the common headers where the compiler gains from it (clang)" ON)
function(vantrelo_pch target)
  if(VANTRELO_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# What nearly every test file includes: GoogleTest, Qt Test and the widgets.
set(VANTRELO_TEST_PCH <gtest/gtest.h> <QTest> <QSignalSpy> <QtWidgets>
  ${CMAKE_SOURCE_DIR}/tests/common/QtPrinters.h)

# One test program per library folder, each case registered with CTest
# under LABEL: "unit" for the fast ones, "gui" for those that build the
# window or run the program. The cases matching SERVER_TESTS (a GoogleTest
# filter) talk to real servers started by the tests, which needs root; they
# get the label "server" instead.
#   vantrelo_test_suite(name folder LABEL label [SERVER_TESTS filter] LIBRARIES libs...)
function(vantrelo_test_suite name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "LABEL;SERVER_TESTS" "LIBRARIES")
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE vantrelo_testsupport ${arg_LIBRARIES})
  vantrelo_pch(${name} ${VANTRELO_TEST_PCH})
  set(_filter "*")
  if(arg_SERVER_TESTS)
    set(_filter "-${arg_SERVER_TESTS}")
    gtest_discover_tests(${name}
      TEST_FILTER "${arg_SERVER_TESTS}"
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS server
      DISCOVERY_TIMEOUT 60)
  endif()
  gtest_discover_tests(${name}
    TEST_FILTER "${_filter}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${arg_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()
