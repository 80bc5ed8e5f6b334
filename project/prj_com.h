// Settings shared by the project side: the replaceable fatal stop, the trace
// level, and the hash of project names.
#pragma once

#include <cstdint>
#include <string_view>

#include "namet.h"
#include "prj.h"

namespace Prj::Com {

using Failure_Procedure = void (*)(std::string_view s1, std::string_view s2,
                                   std::string_view s3);

// Fatal failures of the project side end through this; it holds
// Osint::Stop_With_Message for the whole run and does not return.
extern Failure_Procedure Failure_Hook;

// DEFAULT for the whole run: no trace line is printed.
extern Prj::Trace_Level Trace_Setting;

// Number of buckets of tables hashed by Name_Hash.
inline constexpr int32_t Name_Hash_Buckets = 2048;

// 0 .. 2047 from the name's text: h rotated left one bit plus each
// character's code, modulo 2048.
int32_t Name_Hash(Namet::Name_Ref name);

// Start-up of the unit: Failure_Hook and Trace_Setting to their start values.
void Start_Up_Data();

}  // namespace Prj::Com
