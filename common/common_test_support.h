// Test helper: runs the start-ups of the common units in program order.
#pragma once

#include "char_sets.h"
#include "console.h"
#include "host_params.h"
#include "namet.h"
#include "options.h"
#include "types.h"

namespace Common_Test {

// The unit start-ups every program runs before its main procedure.
inline void Start_Up_Common() {
  Console::Start_Up();
  Types::Start_Up_Data();
  Host_Params::Start_Up();
  Options::Start_Up_Data();
  Char_Sets::Start_Up();
  Namet::Start_Up_Data();
}

// The set-up the generator does before it reads names: the character tables
// of the selected identifier set, then the name table with its 256
// one-character names.
inline void Set_Up_Names() {
  Start_Up_Common();
  Char_Sets::Build_Tables();
  Namet::Set_Up();
}

}  // namespace Common_Test
