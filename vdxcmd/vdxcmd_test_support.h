// Test helper: starts vdxcmd as its entry does, so each test starts from a
// freshly started program.
#pragma once

#include "vdxcmd.h"

namespace Vdxcmd_Test {

// The start-up vdxcmd runs before its command.
inline void Start_Up_Vdxcmd() { Vdxcmd::Start_Up(); }

}  // namespace Vdxcmd_Test
