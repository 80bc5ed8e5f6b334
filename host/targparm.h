// The description of the compilation target read from the run-time's
// "system.ads": restrictions, policies, the run-time name and the Boolean
// target parameters. Until a text is read every value keeps its default.
#pragma once

#include <cstdint>

#include "namet.h"
#include "sinput.h"
#include "uintp.h"

namespace Targparm {

inline constexpr int Restriction_Count = 51;
inline constexpr int Restriction_Parameter_Count = 8;
inline constexpr int Target_Parameter_Count = 29;
// The first 27 parameters must each have a line; the last two are optional.
inline constexpr int Required_Parameter_Count = 27;

enum class Restriction_Parameter_Id : uint8_t {
  MAX_ASYNCHRONOUS_SELECT_NESTING,
  MAX_ENTRY_QUEUE_DEPTH,
  MAX_PROTECTED_ENTRIES,
  MAX_SELECT_ALTERNATIVES,
  MAX_STORAGE_AT_BLOCKING,
  MAX_TASK_ENTRIES,
  MAX_TASKS,
  NOT_A_RESTRICTION_PARAMETER_ID,
};
static_assert(static_cast<int>(Restriction_Parameter_Id::NOT_A_RESTRICTION_PARAMETER_ID) == 7);

enum class Target_Parameter : uint8_t {
  AAMP,
  Backend_Divide_Checks,
  Backend_Overflow_Checks,
  Command_Line_Args,
  Configurable_Run_Time,
  Duration_32_Bits,
  Denorm,
  Functions_Return_By_DSP,
  Exit_Status_Supported,
  Frontend_Layout,
  Fractional_Fixed_Ops,
  Machine_Overflows,
  Machine_Rounds,
  Support_64_Bit_Divides,
  Support_Aggregates,
  Support_Composite_Assign,
  Support_Composite_Compare,
  Stack_Check_Default,
  Stack_Check_Probes,
  Support_Long_Shifts,
  Signed_Zeros,
  Suppress_Standard_Library,
  Use_Ada_Main_Program_Name,
  OpenVMS,
  ZCX_By_Default,
  ZEMC_ZCX_Support,
  Front_End_ZCX_Support,
  High_Integrity_Mode,
  Long_Shifts_Inlined,
};
static_assert(static_cast<int>(Target_Parameter::Long_Shifts_Inlined) == 28);

extern bool Restrictions_On_Target[Restriction_Count];
extern Uintp::Uint Restriction_Parameters_On_Target[Restriction_Parameter_Count];
extern bool Parameter_Found[Target_Parameter_Count];
// Values of the parameters; the two optional ones are never stored.
extern bool Parameter_Value[Target_Parameter_Count];

extern Namet::Name_Ref Run_Time_Name;
// First character of each policy name, blank until read.
extern char Locking_Policy;
extern char Queuing_Policy;
extern char Task_Dispatching_Policy;
// The "in package System" location, set where a policy pragma is read.
extern Sinput::Position System_Location;

extern bool Discard_Names;
extern bool Normalize_Scalars;
extern bool Polling_Required;
extern bool Exception_Locations_Suppressed;

// True once a text was parsed; a second text is ignored.
extern bool Parameters_Read;

// The unit's two start-up steps: every value back to its default.
void Start_Up_Data();
void Start_Up();

// Reads the text at first .. last of text, line by line; format problems
// are written to standard error and end in Types::Unrecoverable_Error.
void Parse_Target_Parameters(Sinput::Source_Text text, Sinput::Position first,
                             Sinput::Position last);

// Unless a text was read before, finds "system.ads" along the source
// directories and parses it; a file that cannot be read writes two lines
// and raises Types::Unrecoverable_Error.
void Read_Target_Parameters();

}  // namespace Targparm
