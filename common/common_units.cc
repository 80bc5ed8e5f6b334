// The units of this folder that both programs read, started in dependency
// order.
#include "common_units.h"

#include "console.h"
#include "debug_flags.h"
#include "host_params.h"
#include "options.h"
#include "types.h"

namespace Common_Units {

void Start_Up() {
  Console::Start_Up();
  Types::Start_Up_Data();
  Host_Params::Start_Up();
  Options::Start_Up_Data();
  Debug_Flags::Start_Up();
}

}  // namespace Common_Units
