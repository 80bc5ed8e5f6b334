// The message counters and the values that the insertion characters of a
// message template consume.
#pragma once

#include <cstdint>

#include "namet.h"
#include "sinput.h"
#include "uintp.h"

namespace Err_Vars {

// Counters of kept messages; Warning_Count includes style messages.
extern int32_t Error_Count;
extern int32_t Warning_Count;
extern int32_t Serious_Error_Count;

// Consumed in order by '%' and '{' (each insertion shifts 2 into 1 and 3
// into 2); '*' reads Insert_Name_1 without shifting. Null_Name inserts nothing.
extern Namet::Name_Ref Insert_Name_1;
extern Namet::Name_Ref Insert_Name_2;
extern Namet::Name_Ref Insert_Name_3;

extern Sinput::Position Insert_Position;  // consumed by '#'
extern Uintp::Uint Insert_Number_1;       // consumed by '^'
extern Uintp::Uint Insert_Number_2;
extern int32_t Insert_Column;             // consumed by the at sign

// When not 0, reporting raises instead of recording.
extern int32_t Raise_On_Error;

// Start-up: every variable back to its initial value.
void Start_Up_Data();

}  // namespace Err_Vars
