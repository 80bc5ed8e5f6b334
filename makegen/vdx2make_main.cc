// Entry of vdx2make: every unit's start-up in dependency order, then the
// generator, inside the one top-level catch.
#include <exception>
#include <new>
#include <string_view>
#include <vector>

#include "bld.h"
#include "console.h"
#include "makegen_units.h"
#include "memory_exhausted.h"
#include "osint.h"
#include "stack_room.h"
#include "types.h"

namespace {

void Vdx2make_Main(const std::vector<std::string_view>& arguments) {
  Bld::Generate_Makefiles(arguments);
}

// A standard container that runs out raises bad_alloc without the line that
// every other stop for exhausted memory writes first; it is written once in
// a run whoever asks.
[[noreturn]] void Stop_Memory_Exhausted(std::string_view name, std::string_view message) {
  Memory_Exhausted::Report();
  Bld::Stop_Unhandled_Error(name, message);
}

}  // namespace

int main(int argc, char** argv) {
  // First, so that every stop, one while the start-ups run included, names
  // the program.
  Osint::Set_Command_Argument(argc > 0 ? argv[0] : nullptr);
  try {
    // Before the start-ups, which raise when they run out.
    if (!Types::Room_To_Raise()) {
      Stop_Memory_Exhausted(Types::Unrecoverable_Error::Full_Name, "types:raise");
    }
    Makegen_Units::Start_Up();
    Stack_Room::Note_Arguments(argc, argv);
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    Vdx2make_Main(arguments);
    Console::Flush_Line();
    return 0;
  } catch (const Types::Unrecoverable_Error& error) {
    Bld::Stop_Unhandled_Error(Types::Unrecoverable_Error::Full_Name, error.Message);
  } catch (const Types::Internal_Error& error) {
    Bld::Stop_Unhandled_Error(Types::Internal_Error::Full_Name, error.Message);
  } catch (const std::bad_alloc& error) {
    Stop_Memory_Exhausted("STORAGE_ERROR", error.what());
  } catch (const std::exception& error) {
    Bld::Stop_Unhandled_Error("UNEXPECTED_ERROR", error.what());
  } catch (...) {
    Bld::Stop_Unhandled_Error("UNKNOWN_ERROR", "");
  }
}
