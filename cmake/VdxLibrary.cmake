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

# The link checks below count a flag as refused when the program does not
# link with it, when it links but does not run and exit 0, or when a line of
# the link's output holds the word "warning" (in any case) and names that
# flag as a word of its own: as given or, for -Wl,<x>, as the linker spells
# it (<x>, commas as blanks). So clang's "warning: argument unused during
# compilation: '<flag>'" (-static-pie for macOS or FreeBSD) refuses it, and
# so does a linker's warning that it ignores or does not know <x>. A warning
# that names another flag says nothing of the one checked: clang warns at
# every link of an assembler option in CMAKE_CXX_FLAGS, such as
# -Wa,--noexecstack. Each refusal is written to CMakeError.log with its
# reason above the transcript.

# _vdx_link_warning(<variable> <flag> <output>): sets <variable> to the first
# line of <output> that holds the word "warning" and names <flag>, else "".
# "warning" must stand alone, so that -Wl,--fatal-warnings on a command line
# is no warning.
function(_vdx_link_warning variable flag output)
  set(${variable} "" PARENT_SCOPE)
  set(names "${flag}")
  if(flag MATCHES "^-Wl,(.+)")
    string(REPLACE "," " " linker_spelling "${CMAKE_MATCH_1}")
    list(APPEND names "${linker_spelling}")
  endif()
  set(patterns)
  foreach(name IN LISTS names)
    string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" name "${name}")
    list(APPEND patterns "[^A-Za-z0-9_-]${name}[^A-Za-z0-9_+=,-]")
  endforeach()
  set(rest "${output}\n")
  string(FIND "${rest}" "\n" end)
  while(end GREATER_EQUAL 0)
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" ${end} -1 rest)
    string(TOLOWER " ${line} " lower)
    if(lower MATCHES "[^a-z0-9_-]warning[^a-z0-9_-]")
      foreach(pattern IN LISTS patterns)
        if(" ${line} " MATCHES "${pattern}")
          set(${variable} "${line}" PARENT_SCOPE)
          return()
        endif()
      endforeach()
    endif()
    string(FIND "${rest}" "\n" end)
  endwhile()
endfunction()

# _vdx_check_link(<variable> <flag> <run> <source>): caches 1 in <variable>
# when the program <source> links with <flag> and, if <run> is true, runs
# and exits 0; else an empty value. A value already set is kept, so that
# -D<variable>= when configuring leaves the flag out unchecked. The names
# differ from those of the earlier checks, which counted any clang warning
# as a refusal, so that a build directory they configured checks again.
function(_vdx_check_link variable flag run source)
  if(DEFINED ${variable})
    return()
  endif()
  message(CHECK_START "Performing Test ${variable}")
  set(files_dir ${CMAKE_BINARY_DIR}${CMAKE_FILES_DIRECTORY})
  set(file ${files_dir}/CMakeTmp/vdx_link_check.cc)
  file(WRITE ${file} "${source}\n")
  if(run)
    try_run(${variable}_EXITCODE ${variable}_COMPILED ${CMAKE_BINARY_DIR} ${file}
            LINK_OPTIONS ${flag} COMPILE_OUTPUT_VARIABLE output RUN_OUTPUT_VARIABLE run_output)
    set(exit_code "${${variable}_EXITCODE}")
  else()
    try_compile(${variable}_COMPILED ${CMAKE_BINARY_DIR} ${file}
                LINK_OPTIONS ${flag} OUTPUT_VARIABLE output)
    set(exit_code 0)
  endif()
  _vdx_link_refusal(refusal ${flag} "${${variable}_COMPILED}" "${exit_code}" "${output}"
                    "${run_output}")
  if(refusal STREQUAL "")
    message(CHECK_PASS "Success")
    set(${variable} 1 CACHE INTERNAL "Test ${variable}")
  else()
    message(CHECK_FAIL "Failed")
    set(${variable} "" CACHE INTERNAL "Test ${variable}")
    file(APPEND ${files_dir}/CMakeError.log
         "Linking with ${flag} was refused: ${refusal}\n${output}\n")
  endif()
endfunction()

# _vdx_link_refusal(<variable> <flag> <linked> <exit code> <output> <run output>):
# sets <variable> to the reason the check refuses <flag>, or "" when it
# takes it. try_run gives a status that is no number when the program did
# not run to its end (FAILED_TO_RUN), and the program's output says why.
function(_vdx_link_refusal variable flag linked exit_code output run_output)
  _vdx_link_warning(warning ${flag} "${output}")
  if(NOT linked)
    set(refusal "the link failed")
  elseif(NOT exit_code MATCHES "^[0-9]+$")
    string(STRIP "${run_output}" run_output)
    set(refusal "it linked, but the program did not run: ${exit_code}")
    if(NOT run_output STREQUAL "")
      string(APPEND refusal " (${run_output})")
    endif()
  elseif(NOT exit_code EQUAL 0)
    set(refusal "it linked, but the program exited with status ${exit_code}")
  elseif(NOT warning STREQUAL "")
    set(refusal "a warning names it: ${warning}")
  else()
    set(refusal "")
  endif()
  set(${variable} "${refusal}" PARENT_SCOPE)
endfunction()

# vdx_link_options_if_taken(<target> <flag>...): each link flag that the
# linker takes, checked once per flag when configuring; the others are left
# out (macOS's linker, for one, has no --gc-sections).
function(vdx_link_options_if_taken target)
  foreach(flag ${ARGN})
    string(MAKE_C_IDENTIFIER "VDX_LINK_CHECK_TAKES${flag}" result)
    _vdx_check_link(${result} ${flag} FALSE "int main() { return 0; }")
    if(${result})
      target_link_options(${target} PRIVATE ${flag})
    endif()
  endforeach()
endfunction()

# vdx_link_first_taken(<target> <variable> <flag>...): links the target with
# the first of the flags with which a program that uses the C library and
# the C++ run-time as vdxcmd does (a std::string, a throw and a catch) links
# and runs, and sets <variable> to that flag (empty when none is). So
# objects compiled as the compiler does by default (a string constant) and
# the C++ run-time's archive must suit the flag: a program that only calls
# puts links with -static-pie whether they do or not. It is run: g++ 12
# links -static-pie together with -static-libstdc++ into a program that
# needs the shared C library but has no loader to map it, and crashes. A
# cross build that cannot run what it builds only links the program.
function(vdx_link_first_taken target variable)
  set(program "#include <cstdio>
#include <string>
int main(int argc, char**) {
  try {
    throw std::string(static_cast<std::size_t>(argc) + 40, '.') + \"linked\";
  } catch (const std::string& text) {
    return std::puts(text.c_str()) < 0;
  }
}")
  set(run TRUE)
  if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(run FALSE)
  endif()
  foreach(flag ${ARGN})
    string(MAKE_C_IDENTIFIER "VDX_LINK_CHECK_RUNS_WITH${flag}" result)
    _vdx_check_link(${result} ${flag} ${run} "${program}")
    if(${result})
      target_link_options(${target} PRIVATE ${flag})
      set(${variable} ${flag} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${variable} "" PARENT_SCOPE)
endfunction()
