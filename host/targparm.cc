// Reading the target description of the run-time's "system.ads".
#include "targparm.h"

#include <string>
#include <string_view>

#include "console.h"
#include "osint.h"
#include "types.h"

namespace Targparm {

bool Restrictions_On_Target[Restriction_Count] = {};
Uintp::Uint Restriction_Parameters_On_Target[Restriction_Parameter_Count] = {};
// Found marks each parameter whose line was read; Value holds its True or False only for the first
// Required_Parameter_Count parameters.
bool Parameter_Found[Target_Parameter_Count] = {};
bool Parameter_Value[Target_Parameter_Count] = {};

Namet::Name_Ref Run_Time_Name = Namet::Null_Name;
char Locking_Policy = ' ';
char Queuing_Policy = ' ';
char Task_Dispatching_Policy = ' ';
Sinput::Position System_Location = Sinput::No_Position;

bool Discard_Names = false;
bool Normalize_Scalars = false;
bool Polling_Required = false;
bool Exception_Locations_Suppressed = false;

// Set on the first parse, so later calls to Read_Target_Parameters or Parse_Target_Parameters
// return at once until Start_Up clears it.
bool Parameters_Read = false;

namespace {

// In parameter index order; each of the first Required_Parameter_Count must have a line. A line
// matches the first name in this order that its text, from the fourth character, begins with.
constexpr std::string_view Parameter_Names[Target_Parameter_Count] = {
    "AAMP",
    "Backend_Divide_Checks",
    "Backend_Overflow_Checks",
    "Command_Line_Args",
    "Configurable_Run_Time",
    "Duration_32_Bits",
    "Denorm",
    "Functions_Return_By_DSP",
    "Exit_Status_Supported",
    "Frontend_Layout",
    "Fractional_Fixed_Ops",
    "Machine_Overflows",
    "Machine_Rounds",
    "Support_64_Bit_Divides",
    "Support_Aggregates",
    "Support_Composite_Assign",
    "Support_Composite_Compare",
    "Stack_Check_Default",
    "Stack_Check_Probes",
    "Support_Long_Shifts",
    "Signed_Zeros",
    "Suppress_Standard_Library",
    "Use_Ada_Main_Program_Name",
    "OpenVMS",
    "ZCX_By_Default",
    "ZEMC_ZCX_Support",
    "Front_End_ZCX_Support",
    "High_Integrity_Mode",
    "Long_Shifts_Inlined",
};

constexpr std::string_view Restriction_Parameter_Names[Restriction_Parameter_Count] = {
    "MAX_ASYNCHRONOUS_SELECT_NESTING",
    "MAX_ENTRY_QUEUE_DEPTH",
    "MAX_PROTECTED_ENTRIES",
    "MAX_SELECT_ALTERNATIVES",
    "MAX_STORAGE_AT_BLOCKING",
    "MAX_TASK_ENTRIES",
    "MAX_TASKS",
    "NOT_A_RESTRICTION_PARAMETER_ID",
};

// The names of the plain restriction identifiers that "pragma Restrictions"
// may set, in flag order. Only parameter restrictions are known to this
// reader, so a plain identifier is reported as unrecognized.
constexpr std::string_view Restriction_Names[] = {""};

// Errors are gathered instead of raised at once, so every bad line is reported before
// Finish_Reading stops the run.
bool Had_Error = false;

// One line on standard error.
void Report_Line(std::string_view text, std::string_view more = "") {
  // The line goes to the error stream, then output switches back to the output stream.
  Console::Use_Error_Stream();
  Console::Put_Text(text);
  Console::Put_Text(more);
  Console::End_Line();
  Console::Use_Output_Stream();
}

// The format error line, then the line that says what is wrong.
void Report(std::string_view first, std::string_view second, std::string_view third) {
  Report_Line(first);
  Report_Line(second, third);
}

constexpr std::string_view Format_Error = "fatal error: system.ads is incorrectly formatted";

bool Is_Letter_Or_Digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The text from the line start up to and including the first ')', or to
// the line end.
std::string_view Up_To_Paren(std::string_view line) {
  size_t paren = line.find(')');
  return paren == std::string_view::npos ? line : line.substr(0, paren + 1);
}

std::string To_Upper(std::string_view text) {
  // Only ASCII letters change.
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return upper;
}

// "pragma Restrictions (" followed by an identifier, or by a parameter
// restriction, " => " and a decimal number with optional underlines.
void Read_Restrictions(std::string_view line) {
  std::string_view rest = line.substr(std::string_view("pragma Restrictions (").size());
  size_t length = 0;
  while (length < rest.size() && (Is_Letter_Or_Digit(rest[length]) || rest[length] == '_')) length++;
  std::string id = To_Upper(rest.substr(0, length));
  for (size_t i = 0; i < std::size(Restriction_Names) && i < Restriction_Count; i++) {
    if (!Restriction_Names[i].empty() && Restriction_Names[i] == id) {
      Restrictions_On_Target[i] = true;
      return;
    }
  }
  for (int i = 0; i < Restriction_Parameter_Count; i++) {
    if (Restriction_Parameter_Names[i] != id) continue;
    std::string_view value = rest.substr(length);
    // Exactly one blank on each side of "=>"; other spacing, or no digit after it, leaves the loop
    // and reaches the error report.
    if (!value.starts_with(" => ")) break;
    value.remove_prefix(4);
    Uintp::Uint v = Uintp::Uint_0;
    size_t digits = 0;
    for (; digits < value.size() && ((value[digits] >= '0' && value[digits] <= '9') || value[digits] == '_');
         digits++) {
      // v becomes v * 10 + digit; underlines add nothing.
      if (value[digits] != '_') v = Uintp::Sum_Int(Uintp::Product_Int_Right(v, 10), value[digits] - '0');
    }
    if (digits == 0) break;
    Restriction_Parameters_On_Target[i] = v;
    return;
  }
  // Reached for an identifier that matches no table entry and for a parameter restriction with a
  // bad value.
  Report(Format_Error, "unrecognized restrictions pragma: ", Up_To_Paren(line));
  Had_Error = true;
}

// Pragmas with a fixed text; gives False for any other line.
bool Read_Known_Pragma(std::string_view line, Sinput::Position line_start) {
  if (line.starts_with("pragma Discard_Names;")) {
    Discard_Names = true;
  } else if (line.starts_with("pragma Normalize_Scalars;")) {
    Normalize_Scalars = true;
  } else if (line.starts_with("pragma Polling (On);")) {
    Polling_Required = true;
  } else if (line.starts_with("pragma Suppress_Exception_Locations;")) {
    Exception_Locations_Suppressed = true;
  } else if (line.starts_with("pragma Pure (System);")) {
  } else {
    struct Policy {
      std::string_view Prefix;
      char* Value;
    };
    const Policy policies[] = {{"pragma Locking_Policy (", &Locking_Policy},
                               {"pragma Queuing_Policy (", &Queuing_Policy},
                               {"pragma Task_Dispatching_Policy (", &Task_Dispatching_Policy}};
    for (const Policy& policy : policies) {
      if (line.starts_with(policy.Prefix) && line.size() > policy.Prefix.size()) {
        *policy.Value = line[policy.Prefix.size()];
        System_Location = line_start + Sinput::Position(policy.Prefix.size());
        return true;
      }
    }
    return false;
  }
  return true;
}

void Read_Run_Time_Name(std::string_view line) {
  // The name may hold letters, digits, blanks and underlines and must be followed by exactly "\";"
  // up to the line end; it is then put in Namet's work buffer and entered as a new name.
  std::string_view rest = line.substr(std::string_view("   Run_Time_Name : constant String := \"").size());
  size_t length = 0;
  while (length < rest.size() && (Is_Letter_Or_Digit(rest[length]) || rest[length] == ' ' || rest[length] == '_')) {
    length++;
  }
  if (rest.substr(length) != "\";") {
    Report_Line("incorrectly formatted Run_Time_Name in system.ads");
    Had_Error = true;
    return;
  }
  Namet::Work_Length = 0;
  Namet::Append_Text(rest.substr(0, length));
  Run_Time_Name = Namet::Enter_New();
}

// A parameter line: the name from the fourth character, then ":=" and a
// value whose first non-blank character is 'T' for True.
bool Read_Parameter(std::string_view line) {
  // The first three characters are skipped unread; a shorter line, or one that starts with no
  // known name, gives False and the caller ignores it.
  if (line.size() < 3) return false;
  std::string_view text = line.substr(3);
  for (int i = 0; i < Target_Parameter_Count; i++) {
    if (!text.starts_with(Parameter_Names[i])) continue;
    // A second line for the same name is an error, and its value is not read.
    if (Parameter_Found[i]) {
      Report(Format_Error, "duplicate line for parameter: ", Parameter_Names[i]);
      Had_Error = true;
      return true;
    }
    Parameter_Found[i] = true;
    // The value is True only when the first non-blank after ":=" is 'T': "   Denorm : constant
    // Boolean := True;" gives True, while "False" or a line without ":=" gives False.
    size_t assign = text.find(":=");
    bool value = false;
    if (assign != std::string_view::npos) {
      size_t v = text.find_first_not_of(' ', assign + 2);
      value = v != std::string_view::npos && text[v] == 'T';
    }
    // Optional parameters are marked found, but their value is not stored.
    if (i < Required_Parameter_Count) Parameter_Value[i] = value;
    return true;
  }
  return false;
}

// "end System;": every required parameter must have had its line.
void Finish_Reading() {
  // Every required parameter without a line is reported before the run stops; it also stops when
  // any earlier line was in error.
  for (int i = 0; i < Required_Parameter_Count; i++) {
    if (!Parameter_Found[i]) {
      Report(Format_Error, "missing line for parameter: ", Parameter_Names[i]);
      Had_Error = true;
    }
  }
  if (Had_Error) Types::Raise_Unrecoverable_Error("targparm:547");
}

}  // namespace

void Start_Up_Data() {
  for (bool& r : Restrictions_On_Target) r = false;
  for (Uintp::Uint& u : Restriction_Parameters_On_Target) u = Uintp::No_Uint;
  for (bool& f : Parameter_Found) f = false;
  for (bool& v : Parameter_Value) v = false;
}

// Resets the single results and Parameters_Read, so the next read parses system.ads again;
// Start_Up_Data clears the tables.
void Start_Up() {
  Run_Time_Name = Namet::Null_Name;
  Locking_Policy = ' ';
  Queuing_Policy = ' ';
  Task_Dispatching_Policy = ' ';
  System_Location = Sinput::No_Position;
  Discard_Names = false;
  Normalize_Scalars = false;
  Polling_Required = false;
  Exception_Locations_Suppressed = false;
  Parameters_Read = false;
  Had_Error = false;
}

// first and last are inclusive positions in text. A line runs to the next CR or LF, and a run of
// line ends is skipped at once, so empty lines never reach the checks below.
void Parse_Target_Parameters(Sinput::Source_Text text, Sinput::Position first, Sinput::Position last) {
  if (Parameters_Read) return;
  Parameters_Read = true;
  Sinput::Position p = first;
  while (p <= last) {
    Sinput::Position line_start = p;
    std::string line;
    while (p <= last && text[p] != '\n' && text[p] != '\r') line += text[p++];
    while (p <= last && (text[p] == '\n' || text[p] == '\r')) p++;

    // Must start its line; reaching last without it is fatal below.
    if (line.starts_with("end System;")) {
      Finish_Reading();
      return;
    }
    if (line.starts_with("pragma Restrictions (")) {
      Read_Restrictions(line);
    } else if (Read_Known_Pragma(line, line_start)) {
    } else if (line.starts_with("pragma ")) {
      Report_Line("unrecognized line in system.ads: ", Up_To_Paren(line));
      Had_Error = true;
    } else if (line.starts_with("   Run_Time_Name : constant String := \"")) {
      Read_Run_Time_Name(line);
    } else {
      Read_Parameter(line);
    }
  }
  Report_Line("fatal error, system.ads not formatted correctly");
  Types::Raise_Unrecoverable_Error("targparm:end");
}

void Read_Target_Parameters() {
  if (Parameters_Read) return;
  // system.ads is looked up through the name table; a file that cannot be loaded ends the run.
  Namet::Work_Length = 0;
  Namet::Append_Text("system.ads");
  const std::optional<Osint::Whole_File> file =
      Osint::Load_Whole_File(Namet::Lookup_Or_Enter(), 0, Osint::File_Kind::SOURCE);
  if (!file) {
    Console::Put_Text_Line("fatal error, run-time library not installed correctly");
    Console::Put_Text_Line("cannot locate file system.ads");
    Types::Raise_Unrecoverable_Error("targparm:system.ads");
  }
  // The end-of-file character at Hi is not part of the text.
  Parse_Target_Parameters(file->View(), file->Lo, file->Hi - 1);
}

}  // namespace Targparm
