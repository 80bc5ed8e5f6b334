// Test helper: runs the start-ups of the common units in program order,
// enters names, captures what the console writes and catches internal errors.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "char_sets.h"
#include "common_units.h"
#include "console.h"
#include "namet.h"
#include "snames.h"
#include "types.h"

namespace Common_Test {

// The start-ups of this folder's units, as the program that reads project
// files runs them first.
inline void Start_Up_Common() {
  Common_Units::Start_Up();
  Common_Units::Start_Up_Project_Reading();
}

// For the tests of the name table itself: the part of the generator's set-up
// (Common_Units::Set_Up_Names) before the preset names, that is the
// character tables of the selected identifier set, then the name table with
// its 256 one-character names.
inline void Set_Up_Names() {
  Start_Up_Common();
  Char_Sets::Build_Tables();
  Namet::Set_Up();
}

// The start-ups, then the names set up as the generator sets them up.
inline void Set_Up_Preset_Names() {
  Start_Up_Common();
  Common_Units::Set_Up_Names();
}

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes. Only the process that made it
// removes it: the child of a death test that exits leaves it to its parent.
struct Scratch_Directory {
  std::string Path;
  pid_t Owner = ::getpid();

  Scratch_Directory() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "vdx-test-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr) std::abort();
    Path = pattern;
  }
  ~Scratch_Directory() {
    std::error_code ignored;
    if (::getpid() == Owner) std::filesystem::remove_all(Path, ignored);
  }
  Scratch_Directory(const Scratch_Directory&) = delete;
  Scratch_Directory& operator=(const Scratch_Directory&) = delete;

  std::string operator/(std::string_view name) const { return Path + "/" + std::string(name); }
};

// The name of text, entered when new.
inline Namet::Name_Ref Name(std::string_view text) {
  Namet::Work_Length = 0;
  Namet::Append_Text(text);
  return Namet::Lookup_Or_Enter();
}

// --- Console capture ----------------------------------------------------------

// The lines the console handed over while a capture was installed, each as
// handed over: with its line feed.
inline std::vector<std::string>& Captured_Lines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void Keep_Line(std::string_view line) { Captured_Lines().emplace_back(line); }

// From here on console lines are kept instead of written, starting from none;
// Console::Remove_Line_Hook ends the capture.
inline void Capture_Console() {
  Captured_Lines().clear();
  Console::Install_Line_Hook(Keep_Line);
}

// Everything captured, as one text.
inline std::string Captured_Text() {
  std::string text;
  for (const std::string& line : Captured_Lines()) text += line;
  return text;
}

// The captured lines without the line feed that ends each.
inline std::vector<std::string> Captured_Lines_Without_Feeds() {
  std::vector<std::string> lines;
  for (std::string_view line : Captured_Lines()) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    lines.emplace_back(line);
  }
  return lines;
}

// Runs f with the console captured, a line f left unfinished included.
template <typename F>
void Run_Captured(F f) {
  Capture_Console();
  f();
  Console::Flush_Line();
  Console::Remove_Line_Hook();
}

// What the console wrote while f ran, as one text.
template <typename F>
std::string Console_Output_Of(F f) {
  Run_Captured(f);
  return Captured_Text();
}

// The lines the console wrote while f ran, each with its line feed.
template <typename F>
std::vector<std::string> Console_Lines_Of(F f) {
  Run_Captured(f);
  return Captured_Lines();
}

// The message of the internal error f raises; "no error" when it raises none.
template <typename F>
std::string Internal_Error_Of(F f) {
  try {
    f();
  } catch (const Types::Internal_Error& e) {
    return e.Message;
  }
  return "no error";
}

}  // namespace Common_Test
