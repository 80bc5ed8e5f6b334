// The units of this folder that both programs read, started in dependency
// order after the common units.
#include "host_units.h"

#include "common_units.h"
#include "osint.h"
#include "temp_files.h"

namespace Host_Units {

void Start_Up() {
  Common_Units::Start_Up();
  Osint::Start_Up_Data();
  Osint::Start_Up();
  Temp_Files::Start_Up();
}

}  // namespace Host_Units
