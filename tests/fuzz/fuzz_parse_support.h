// Start-up of the fuzz targets that parse: every unit up to the parser's
// folder, then what the generator's entry does before it loads a project.
#pragma once

#include "common_test_support.h"
#include "fuzz_support.h"
#include "parser_units.h"
#include "project_units.h"

namespace Fuzz_Support {

// The units started, the names set up and the project model initialised,
// as a run of the program is before it loads a project.
inline void Start_Up_Parse_Units() {
  Parser_Units::Start_Up();
  Project_Units::Set_Up_Run();
}

}  // namespace Fuzz_Support
