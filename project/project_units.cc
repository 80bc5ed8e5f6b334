// The units of this folder started in dependency order, after the host
// units.
#include "project_units.h"

#include "common_units.h"
#include "host_units.h"
#include "prj.h"
#include "prj_attr.h"
#include "prj_com.h"
#include "prj_env.h"
#include "prj_tree.h"

namespace Project_Units {

void Start_Up() {
  Host_Units::Start_Up();
  Host_Units::Start_Up_Project_Reading();
  Prj::Com::Start_Up_Data();
  Prj::Start_Up_Data();
  Prj::Attr::Start_Up_Data();
  Prj::Env::Start_Up();
  Prj::Tree::Start_Up_Data();
}

void Set_Up_Run() {
  Common_Units::Set_Up_Names();
  Prj::Initialize_Project_Data();
}

}  // namespace Project_Units
