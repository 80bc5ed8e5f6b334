// The units of this folder started in dependency order, after the project
// units.
#include "parser_units.h"

#include "prj_lookup.h"
#include "prj_part.h"
#include "prj_strt.h"
#include "project_units.h"

namespace Parser_Units {

void Start_Up() {
  Project_Units::Start_Up();
  Prj::Strt::Start_Up();
  Prj::Lookup::Start_Up();
  Prj::Part::Start_Up();
}

}  // namespace Parser_Units
