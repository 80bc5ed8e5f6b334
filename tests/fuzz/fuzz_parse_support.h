// Reset of the fuzz targets that parse: the scan units, then the project
// model and the parser.
#pragma once

#include "fuzz_support.h"
#include "prj.h"
#include "prj_attr.h"
#include "prj_com.h"
#include "prj_part.h"
#include "prj_strt.h"
#include "prj_tree.h"
#include "project_scanner.h"

namespace Fuzz_Support {

// The scan units, then the project model and the parser, initialised as a
// run of the program does before it loads a project.
inline void Reset_Parse_Units() {
  Reset_Scan_Units();
  Project_Scanner::Start_Up();
  Prj::Com::Start_Up_Data();
  Prj::Start_Up_Data();
  Prj::Attr::Start_Up_Data();
  Prj::Tree::Start_Up_Data();
  Prj::Initialize_Project_Data();
  Prj::Strt::Start_Up();
  Prj::Part::Start_Up();
}

}  // namespace Fuzz_Support
