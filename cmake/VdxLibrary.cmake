# vdx_library(<name> [DEPENDS <lib>...]): a folder's static library from its
# *.cc files (tests and mains excepted) and, when BUILD_TESTING is on, its
# unit-test binary <name>_tests from *_test.cc, registered with ctest.
function(vdx_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  set(lib_sources)
  set(test_sources)
  foreach(src ${all_sources})
    if(src MATCHES "_test\\.cc$")
      list(APPEND test_sources ${src})
    elseif(NOT src MATCHES "_main\\.cc$")
      list(APPEND lib_sources ${src})
    endif()
  endforeach()
  add_library(${name} STATIC ${lib_sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  if(test_sources AND BUILD_TESTING)
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE ${name} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# vdx_link_options_if_taken(<target> <flag>...): each link flag that the
# linker takes, checked once per flag when configuring; the others are left
# out (macOS's linker, for one, has no --gc-sections).
include(CheckLinkerFlag)
function(vdx_link_options_if_taken target)
  foreach(flag ${ARGN})
    string(MAKE_C_IDENTIFIER "VDX_LINKER_TAKES${flag}" result)
    check_linker_flag(CXX "${flag}" ${result})
    if(${result})
      target_link_options(${target} PRIVATE ${flag})
    endif()
  endforeach()
endfunction()

# vdx_link_first_taken(<target> <variable> <flag>...): links the target with
# the first of the flags with which a program that calls the C library links
# and runs, and sets <variable> to that flag (empty when none is). The
# program has a string constant, so that objects compiled as the compiler
# does by default must suit the flag: -static-pie links a trivial program
# even when the objects are not position-independent. It is run: g++ 12
# links -static-pie together with -static-libstdc++ into a program that
# needs the shared C library but has no loader to map it, and crashes. And
# clang's warning that it ignores a flag (as it does -static-pie for macOS
# or FreeBSD) counts as a refusal. A cross build that cannot run what it
# builds only links the program.
include(CheckCXXSourceCompiles)
include(CheckCXXSourceRuns)
function(vdx_link_first_taken target variable)
  set(program "#include <cstdio>
int main() { return std::puts(\"linked\") < 0; }")
  foreach(flag ${ARGN})
    string(MAKE_C_IDENTIFIER "VDX_LINKS_AND_RUNS_WITH${flag}" result)
    set(CMAKE_REQUIRED_LINK_OPTIONS ${flag})
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      list(APPEND CMAKE_REQUIRED_LINK_OPTIONS -Werror=unused-command-line-argument)
    endif()
    if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
      check_cxx_source_compiles("${program}" ${result})
    else()
      check_cxx_source_runs("${program}" ${result})
    endif()
    if(${result})
      target_link_options(${target} PRIVATE ${flag})
      set(${variable} ${flag} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${variable} "" PARENT_SCOPE)
endfunction()
