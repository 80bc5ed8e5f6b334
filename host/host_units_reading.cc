// The units of this folder that only the reading of project files reads,
// started in dependency order after Start_Up.
#include "common_units.h"
#include "err_vars.h"
#include "erroutc.h"
#include "errutil.h"
#include "fmap.h"
#include "host_units.h"
#include "osint.h"
#include "project_scanner.h"
#include "project_source_input.h"
#include "sinput.h"
#include "stack_room.h"
#include "style_checks.h"
#include "targparm.h"
#include "temp_files.h"
#include "tokens.h"

namespace Host_Units {

void Start_Up_Project_Reading() {
  Common_Units::Start_Up_Project_Reading();
  Osint::Start_Up_Search();
  Sinput::Start_Up();
  Tokens::Start_Up();
  Err_Vars::Start_Up_Data();
  Erroutc::Start_Up();
  Errutil::Start_Up();
  Style_Checks::Start_Up();
  Stack_Room::Start_Up();
  Targparm::Start_Up_Data();
  Targparm::Start_Up();
  Fmap::Start_Up();
  Temp_Files::Start_Up_Temporary_Directory();
  Project_Source_Input::Start_Up();
  Project_Scanner::Start_Up();
}

}  // namespace Host_Units
