// The units of this folder started in dependency order, after the common
// units.
#include "host_units.h"

#include "common_units.h"
#include "err_vars.h"
#include "erroutc.h"
#include "errutil.h"
#include "fmap.h"
#include "osint.h"
#include "project_scanner.h"
#include "project_source_input.h"
#include "sinput.h"
#include "style_checks.h"
#include "targparm.h"
#include "temp_files.h"
#include "tokens.h"

namespace Host_Units {

void Start_Up() {
  Common_Units::Start_Up();
  Osint::Start_Up_Data();
  Osint::Start_Up();
  Sinput::Start_Up();
  Tokens::Start_Up();
  Err_Vars::Start_Up_Data();
  Erroutc::Start_Up();
  Errutil::Start_Up();
  Style_Checks::Start_Up();
  Targparm::Start_Up_Data();
  Targparm::Start_Up();
  Fmap::Start_Up();
  Temp_Files::Start_Up();
  Project_Source_Input::Start_Up();
  Project_Scanner::Start_Up();
}

}  // namespace Host_Units
