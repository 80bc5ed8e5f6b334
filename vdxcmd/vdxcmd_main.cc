// Entry of vdxcmd: the start-ups in order, then the command, inside the one
// top-level catch.
#include <exception>
#include <string_view>
#include <vector>

#include "console.h"
#include "fmap.h"
#include "namet.h"
#include "options.h"
#include "osint.h"
#include "tree_io.h"
#include "types.h"
#include "vdxcmd.h"

int main(int argc, char** argv) {
  try {
    Console::Start_Up();
    Types::Start_Up_Data();
    Options::Start_Up_Data();
    Namet::Start_Up_Data();
    Tree_IO::Start_Up_Data();
    Osint::Start_Up_Data();
    Osint::Start_Up();
    Fmap::Start_Up();
    const std::vector<std::string_view> arguments(argv, argv + argc);
    return Vdxcmd::Main(arguments);
  } catch (const std::exception& error) {
    Vdxcmd::Stop_Unexpected(error.what());
  } catch (...) {
    Vdxcmd::Stop_Unexpected("unexpected error");
  }
}
