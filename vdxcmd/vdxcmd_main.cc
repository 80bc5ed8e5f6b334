// Entry of vdxcmd: the start-ups in order, then the command, inside the one
// top-level catch.
#include <exception>
#include <new>
#include <string_view>
#include <vector>

#include "memory_exhausted.h"
#include "osint.h"
#include "types.h"
#include "vdxcmd.h"

int main(int argc, char** argv) {
  // First, so that every stop, one while the start-up runs included, names
  // the program.
  Osint::Set_Command_Argument(argc > 0 ? argv[0] : nullptr);
  try {
    Vdxcmd::Start_Up();
    const std::vector<std::string_view> arguments(argv, argv + argc);
    return Vdxcmd::Main(arguments);
  } catch (const std::bad_alloc& error) {
    // The line every stop for exhausted memory writes first.
    Memory_Exhausted::Report();
    Vdxcmd::Stop_Unexpected(error.what());
  } catch (const std::exception& error) {
    Vdxcmd::Stop_Unexpected(error.what());
  } catch (const Types::Unrecoverable_Error& error) {
    Vdxcmd::Stop_Unexpected(error.Message);
  } catch (const Types::Internal_Error& error) {
    Vdxcmd::Stop_Unexpected(error.Message);
  } catch (...) {
    Vdxcmd::Stop_Unexpected("unexpected error");
  }
}
