// The generator's entry: the command line, the banner and usage text, the
// order in which the other subsystems are set up and called, and how a run
// ends after errors.
#include <glob.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bld.h"
#include "bld_internal.h"
#include "console.h"
#include "erroutc.h"
#include "errutil.h"
#include "makefile_writer.h"
#include "namet.h"
#include "options.h"
#include "osint.h"
#include "prj_com.h"
#include "prj_part.h"
#include "project_units.h"
#include "tool_version.h"

namespace Bld {

bool Banner_Shown = false;
bool Usage_Shown = false;
std::string Main_Project_Argument;
Prj::Tree::Node_Ref Root_Project = Prj::Tree::Empty_Node;

// An error that nothing else handled ends the run with status 1 and a
// report that names it.
void Stop_Unhandled_Error(std::string_view name, std::string_view message) {
  Osint::Put_Error_Line({"unhandled error ", name, message.empty() ? "" : ": ", message});
  Osint::Exit_With_Code(Osint::Exit_Code::E_NO_COMPILE);
}

namespace {

constexpr std::string_view Usage_Lines[] = {
    "Usage: vdx2make switches project-file",
    "",
    "   -h   Display this usage",
    "   -q   Quiet output",
    "   -v   Verbose mode",
    "   -R   not Recursive: only one project file",
    "",
};

// A switch letter outside the set ends the run with status 1 and a report
// that names the argument as typed and the error.
[[noreturn]] void Stop_Invalid_Switch(std::string_view argument) {
  Osint::Put_Error_Line({"invalid switch \"", argument, "\" (INVALID_SWITCH); -h lists the switches"});
  Osint::Exit_With_Code(Osint::Exit_Code::E_NO_COMPILE);
}

void Take_Switch(char letter, std::string_view argument) {
  switch (letter) {
    case 'h': Show_Usage(); break;
    case 'q': Options::Settings.Quiet = true; break;
    case 'v':
      Options::Settings.Verbose = true;
      Show_Banner();
      break;
    case 'R': Recursive = false; break;
    default: Stop_Invalid_Switch(argument);
  }
}

// Every argument that begins with '-' is switches, wherever it stands.
void Scan_Switches(const std::vector<std::string_view>& arguments) {
  for (std::string_view argument : arguments) {
    if (argument.empty() || argument[0] != '-') continue;
    for (char letter : argument.substr(1)) Take_Switch(letter, argument);
  }
}

void Take_File_Argument(std::string_view argument) {
  if (!Main_Project_Argument.empty()) {
    Prj::Com::Failure_Hook("only one project file may be specified", "", "");
  }
  Main_Project_Argument.assign(argument);
}

bool Is_Pattern(std::string_view argument) {
  return argument.find_first_of("*?[") != std::string_view::npos;
}

bool Names_Existing_File(const std::string& argument) {
  struct stat status {};
  return stat(argument.c_str(), &status) == 0;
}

// The names of the files that match the pattern, in sorted order; none
// when nothing matches.
std::vector<std::string> Matching_Files(const std::string& pattern) {
  std::vector<std::string> names;
  glob_t matches{};
  if (glob(pattern.c_str(), 0, nullptr, &matches) == 0) {
    for (size_t i = 0; i < matches.gl_pathc; i++) names.emplace_back(matches.gl_pathv[i]);
  }
  globfree(&matches);
  return names;
}

// The arguments that are not switches, in order; a pattern stands for the
// files it matches, unless it names an existing file itself. An empty
// argument ends them.
void Take_File_Arguments(const std::vector<std::string_view>& arguments) {
  for (std::string_view argument : arguments) {
    if (argument.empty()) return;
    if (argument[0] == '-') continue;
    const std::string text(argument);
    if (!Is_Pattern(argument) || Names_Existing_File(text)) {
      Take_File_Argument(argument);
      continue;
    }
    for (const std::string& name : Matching_Files(text)) Take_File_Argument(name);
  }
}

// The parser returned no tree: it has listed the messages of the errors
// it found, or reported the exception that stopped it.
[[noreturn]] void Stop_After_Parsing() {
  Osint::Exit_With_Code(Prj::Part::Exception_Was_Raised() ? Osint::Exit_Code::E_NO_COMPILE
                                                          : Osint::Exit_Code::E_FATAL);
}

// Errors found while the Makefiles were written: take back every Makefile
// of the run, then list the errors. The Makefiles go first because a
// console that cannot be written ends the run at its first line.
[[noreturn]] void Stop_After_Walk() {
  Makefile_Writer::Remove_Created_Makefiles();
  if (!Options::Settings.Verbose) Console::End_Line();
  Errutil::Print_Messages("project");
  Console::End_Line();
  Prj::Com::Failure_Hook("no Makefile created", "", "");
  Osint::Exit_With_Code(Osint::Exit_Code::E_FATAL);
}

}  // namespace

void Start_Up() {
  Start_Up_Translation();
  Empty_Walked_Projects();
  Recursive = true;
  Banner_Shown = false;
  Usage_Shown = false;
  Main_Project_Argument.clear();
  Root_Project = Prj::Tree::Empty_Node;
}

void Show_Banner() {
  if (Banner_Shown) return;
  Banner_Shown = true;
  Console::Put_Text("VDX2MAKE ");
  Console::Put_Text(Tool_Version::Version_Text());
  Console::Put_Text(" Copyright 2026 the vdx2make developers");
  Console::End_Line();
  Console::End_Line();
}

void Show_Usage() {
  if (Usage_Shown) return;
  Usage_Shown = true;
  Show_Banner();
  for (std::string_view line : Usage_Lines) Console::Put_Text_Line(line);
}

void Start_Walk(Prj::Tree::Node_Ref project) {
  // Before the first Makefile, so that a refused directory leaves none.
  Check_Project_Directories(project);
  Write_Project_Makefile(project);
}

Prj::Tree::Node_Ref Load_Root_Project(std::string_view argument) {
  const Prj::Tree::Node_Ref root = Prj::Part::Load_Project_Tree(argument, false, nullptr, false);
  if (root == Prj::Tree::Empty_Node) return root;
  Ide_Name = Osint::Enter_Name("ide");
  Compiler_Command_Name = Osint::Enter_Name("compiler_command");
  Main_Language_Name = Osint::Enter_Name("main_language");
  Cpp_Name = Osint::Enter_Name("c++");
  return root;
}

void Generate_Makefiles(const std::vector<std::string_view>& arguments) {
  Scan_Switches(arguments);
  Take_File_Arguments(arguments);
  if (Main_Project_Argument.empty()) {
    Show_Usage();
    return;
  }
  Project_Units::Set_Up_Run();
  Root_Project = Load_Root_Project(Main_Project_Argument);
  if (Root_Project == Prj::Tree::Empty_Node) Stop_After_Parsing();
  Start_Walk(Root_Project);
  if (Erroutc::Errors_Were_Reported()) Stop_After_Walk();
}

}  // namespace Bld
