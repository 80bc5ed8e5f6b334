// Entry of vdxcmd: the start-ups in order, then the command, inside the one
// top-level catch.
#include <cstdlib>
#include <exception>
#include <string_view>
#include <vector>

#include "vdxcmd.h"

namespace {

[[noreturn]] void Abort_Program() { std::abort(); }

}  // namespace

// The handler std::terminate starts with, chosen at link time (the C++
// run-time is linked in): it aborts at once. The run-time's own default
// first prints the type of the exception, and brings in a name demangler
// with tables the loader relocates, nearly half of the program's code and
// the larger part of its relocations. main catches every exception, so
// nothing that vdxcmd does ends through std::terminate.
namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = Abort_Program;
}  // namespace __cxxabiv1

int main(int argc, char** argv) {
  try {
    Vdxcmd::Start_Up();
    const std::vector<std::string_view> arguments(argv, argv + argc);
    return Vdxcmd::Main(arguments);
  } catch (const std::exception& error) {
    Vdxcmd::Stop_Unexpected(error.what());
  } catch (...) {
    Vdxcmd::Stop_Unexpected("unexpected error");
  }
}
