// Host services shared by both programs: exit, fatal stop, command name,
// file-name case.
#include "osint.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console.h"
#include "namet.h"
#include "options.h"
#include "osint_internal.h"

namespace Osint {

Host_Answers Host = This_Host;
bool Host_Names_Keep_Case = true;

namespace {

// Argument 0 as main passes it, first thing; null until then. Kept, not
// copied: a copy could fail for want of storage, and the stop for exhausted
// memory names the program through it.
const char* Command_Argument = nullptr;

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// True when text[first .. first + 3] is ".exe" in any letter case.
bool Is_Exe_Suffix(std::string_view text, size_t first) {
  static constexpr std::string_view Exe = ".exe";
  for (size_t i = 0; i < Exe.size(); ++i) {
    if (Lower(text[first + i]) != Exe[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view Internal::Command_Argument_0() {
  return Command_Argument == nullptr ? std::string_view() : std::string_view(Command_Argument);
}

void Start_Up_Data() { Host_Names_Keep_Case = Host.Case_Sensitive_Names; }

void Start_Up() {
  Options::Settings.Identifier_Set = Host.Identifier_Set;
  Options::Settings.Max_File_Name_Length =
      Host.Max_File_Name_Length == -1 ? No_File_Name_Limit : Host.Max_File_Name_Length;
}

void Start_Up_Search() {
  Start_Up_Search_Data();
  Internal::Start_Up_Physical_Paths();
  Start_Up_Search_Tables();
  Prepare_Search_Tables();
}

void Exit_With_Code(Exit_Code kind) {
  switch (kind) {
    case Exit_Code::E_SUCCESS:
    case Exit_Code::E_WARNINGS: std::exit(0);
    case Exit_Code::E_NO_CODE: std::exit(6);
    case Exit_Code::E_NO_COMPILE: std::exit(1);
    case Exit_Code::E_ERRORS: std::exit(5);
    case Exit_Code::E_FATAL: std::exit(4);
    case Exit_Code::E_ABORT: break;
  }
  std::abort();
}

void Stop_With_Message(std::string_view s1, std::string_view s2, std::string_view s3) {
  Put_Error_Line({s1, s2, s3});
  Exit_With_Code(Exit_Code::E_FATAL);
}

void Put_Error_Line(std::initializer_list<std::string_view> texts) {
  Console::Use_Error_Stream();
  Put_Tool_Name();
  Console::Put_Text(": ");
  for (std::string_view text : texts) Console::Put_Text(text);
  Console::End_Line();
}

void Put_Tool_Name() {
  // Not a std::string: a stop for exhausted memory comes through here.
  static char saved_text[sizeof(Namet::Work_Buffer)];
  const int32_t saved_length = Namet::Work_Length;
  std::memcpy(saved_text, &Namet::Work_Buffer[1], static_cast<size_t>(saved_length));
  Load_Command_Name();
  for (int32_t i = 1; i <= Namet::Work_Length; ++i) {
    Namet::Work_Buffer[i] = Lower(Namet::Work_Buffer[i]);
  }
  Console::Put_Text(std::string_view(&Namet::Work_Buffer[1], static_cast<size_t>(Namet::Work_Length)));
  Namet::Work_Length = saved_length;
  std::memcpy(&Namet::Work_Buffer[1], saved_text, static_cast<size_t>(saved_length));
}

void Load_Command_Name() {
  const std::string_view text = Internal::Command_Argument_0();
  // The kept part is text[start .. end), positions counted from 0.
  size_t start = 0;
  size_t end = text.size();
  for (size_t i = text.size(); i > 0; --i) {
    if (Is_Dir_Separator(text[i - 1])) {
      start = i;
      break;
    }
  }
  // A version suffix: digits at the end right after '.' or ';'.
  if (end > start && Is_Digit(text[end - 1])) {
    size_t digits = end - 1;
    while (digits > start && Is_Digit(text[digits - 1])) --digits;
    if (digits > start && (text[digits - 1] == '.' || text[digits - 1] == ';')) end = digits - 1;
  }
  if (end - start > 4 && Is_Exe_Suffix(text, end - 4)) end -= 4;
  const size_t count = std::min<size_t>(end - start, Namet::Max_Work_Length);
  // An argument never set has no text at all, not even an address.
  if (count > 0) std::memcpy(&Namet::Work_Buffer[1], text.data() + start, count);
  Namet::Work_Length = static_cast<int32_t>(count);
}

void Set_Command_Argument(const char* argument_0) { Command_Argument = argument_0; }

void Fold_File_Name_Case(std::span<char> text) {
  if (Host_Names_Keep_Case) return;
  for (char& c : text) c = Lower(c);
}

bool Is_Dir_Separator(char c) { return c == Host.Directory_Separator || c == '/'; }

}  // namespace Osint
