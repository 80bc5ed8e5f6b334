// Entry of vdxcmd: the start-ups in order, then the command, inside the one
// top-level catch.
#include <exception>
#include <string_view>
#include <vector>

#include "osint.h"
#include "vdxcmd.h"

int main(int argc, char** argv) {
  try {
    Vdxcmd::Start_Up();
    if (argc > 0) Osint::Set_Command_Argument(argv[0]);
    const std::vector<std::string_view> arguments(argv, argv + argc);
    return Vdxcmd::Main(arguments);
  } catch (const std::exception& error) {
    Vdxcmd::Stop_Unexpected(error.what());
  } catch (...) {
    Vdxcmd::Stop_Unexpected("unexpected error");
  }
}
