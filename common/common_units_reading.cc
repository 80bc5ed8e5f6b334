// The units of this folder that only the reading of project files reads,
// started in dependency order after Start_Up, and the names a run sets up.
#include "char_sets.h"
#include "common_units.h"
#include "debug_flags.h"
#include "host_params.h"
#include "namet.h"
#include "snames.h"
#include "stringt.h"
#include "style_switches.h"
#include "tree_io.h"
#include "uintp.h"
#include "urealp.h"

namespace Common_Units {

void Start_Up_Project_Reading() {
  Host_Params::Start_Up();
  Debug_Flags::Start_Up();
  Namet::Start_Up_Data();
  Style_Switches::Reset();
  Char_Sets::Start_Up();
  Snames::Start_Up();
  Stringt::Start_Up_Data();
  Uintp::Start_Up_Data();
  Uintp::Set_Up();
  Uintp::Start_Up();
  Urealp::Start_Up();
  Urealp::Set_Up();
  Tree_IO::Start_Up_Data();
}

void Set_Up_Names() {
  Char_Sets::Build_Tables();
  Namet::Set_Up();
  Snames::Enter_Preset_Names();
}

}  // namespace Common_Units
