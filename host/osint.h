// Host services shared by both programs: how a program ends, the fatal stop
// with the tool name, the command name, file-name case and directory
// separators, and the answers this host gives to the questions the rest of
// the system asks about it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Osint {

// Exit kinds, in this order; Exit_With_Code maps each to its process status.
enum class Exit_Code { E_SUCCESS, E_WARNINGS, E_NO_CODE, E_NO_COMPILE, E_ERRORS, E_FATAL, E_ABORT };
static_assert(static_cast<int>(Exit_Code::E_ABORT) == 6);

// What the host answers about itself. Every host-dependent rule of the
// system reads these and nothing else, so a test can put the answers of
// another host in place and check that host's behaviour.
struct Host_Answers {
  bool Case_Sensitive_Names = true;   // file names differ by letter case
  char Directory_Separator = '/';
  char Path_List_Separator = ':';     // between entries of PATH and the like
  const char* Executable_Suffix = "";  // "" when programs carry none
  int32_t Max_File_Name_Length = -1;  // -1: no limit
  char Identifier_Set = 'p';
};

// The host the programs run on.
inline constexpr Host_Answers This_Host{true, '/', ':', "", -1, 'p'};
// The DOS host: names fold to lower case, ';' lists, ".exe" programs,
// eight-character names.
inline constexpr Host_Answers Dos_Host{false, '/', ';', ".exe", 8, 'p'};

// The answers in force; This_Host unless a test replaces them (then it runs
// the start-ups again).
extern Host_Answers Host;

// True when file names keep their case (set by Start_Up_Data from Host).
extern bool Host_Names_Keep_Case;

// Largest file-name length that stands for "no limit".
inline constexpr int32_t No_File_Name_Limit = 2147483647;

// First start-up step: takes the case answer of the host.
void Start_Up_Data();
// Second start-up step: the identifier set and the file-name length limit.
void Start_Up();

// Ends the process with the status of the kind (E_ABORT aborts it).
[[noreturn]] void Exit_With_Code(Exit_Code kind);

// The fatal stop: "<tool name>: " and the three texts as one line on
// standard error, then exit status 4.
[[noreturn]] void Stop_With_Message(std::string_view s1, std::string_view s2 = "",
                                    std::string_view s3 = "");

// Writes the lower-cased command name to the console, keeping the caller's
// name buffer as it was.
void Put_Tool_Name();

// Puts the simple name of the running command (argument 0 without its
// directories, version suffix and ".exe") in Namet::Work_Buffer.
void Load_Command_Name();

// Replaces argument 0 as the host reported it (for programs whose argument 0
// differs from the process's, and for tests).
void Set_Command_Argument(std::string_view argument_0);

// Folds a file name to the host's case, in place: lower case when names do
// not keep their case, unchanged otherwise. Only 'A' .. 'Z' change.
void Fold_File_Name_Case(std::span<char> text);

// True for the host's directory separator and for '/'.
bool Is_Dir_Separator(char c);

}  // namespace Osint
