// The units of this folder that both programs read, started in dependency
// order.
#include "common_units.h"

#include "console.h"
#include "memory_exhausted.h"
#include "options.h"

namespace Common_Units {

void Start_Up() {
  Console::Start_Up();
  Memory_Exhausted::Start_Up();
  Options::Start_Up_Data();
}

}  // namespace Common_Units
