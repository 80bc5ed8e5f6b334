// The units of this folder started in dependency order.
#include "common_units.h"

#include "char_sets.h"
#include "console.h"
#include "debug_flags.h"
#include "host_params.h"
#include "namet.h"
#include "options.h"
#include "snames.h"
#include "stringt.h"
#include "style_switches.h"
#include "tree_io.h"
#include "types.h"
#include "uintp.h"
#include "urealp.h"

namespace Common_Units {

void Start_Up() {
  Console::Start_Up();
  Types::Start_Up_Data();
  Host_Params::Start_Up();
  Options::Start_Up_Data();
  Debug_Flags::Start_Up();
  Style_Switches::Reset();
  Char_Sets::Start_Up();
  Namet::Start_Up_Data();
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
