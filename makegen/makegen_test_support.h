// Test helper for the generator's tests: runs, in program order, the
// start-ups that the generator needs, and gives each test a scratch
// directory for the Makefiles it writes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "bld.h"
#include "bld_internal.h"
#include "erroutc.h"
#include "makefile_writer.h"
#include "makegen_units.h"
#include "namet.h"
#include "osint.h"
#include "prj_part.h"
#include "prj_tree.h"
#include "common_test_support.h"
#include "prj.h"
#include "project_units.h"

namespace Makegen_Test_Support {

inline Namet::Name_Ref Name_Of(std::string_view text) { return Common_Test::Name(text); }

// The start-up of vdx2make up to its load: argument 0 first, as main sets
// it, then every unit started and the run's set-up as the generator's entry
// does it.
inline void Start_Up_Generator() {
  Osint::Set_Command_Argument("vdx2make");
  Makegen_Units::Start_Up();
  Project_Units::Set_Up_Run();
}

using Common_Test::Scratch_Directory;

// The whole content of a file, or "<missing>" when it cannot be read.
inline std::string File_Text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<missing>";
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The names of the files in a directory, sorted, one per line.
inline std::string Directory_Listing(const std::string& path) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.insert(entry.path().filename().string());
  }
  std::string listing;
  for (const std::string& name : names) listing += name + "\n";
  return listing;
}

// Writes a file, creating the directories it needs.
inline void Write_File(const std::string& path, std::string_view text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The make text that Write runs produce in a Makefile of its own.
template <typename Writer>
std::string Make_Text_Of(const Scratch_Directory& dir, Writer write) {
  Makefile_Writer::Open_Makefile(dir / "Makefile.out");
  write();
  Makefile_Writer::Finish_Makefile();
  return File_Text(dir / "Makefile.out");
}

// Loads the project file as the generator's entry does, the names the walk
// compares against entered after it; the root project, or 0 after errors.
// A file that cannot be read would stop the program: that is a failure here.
inline Prj::Tree::Node_Ref Load_Project(const std::string& path) {
  if (!Common_Test::Readable_Or_Failure(path)) return Prj::Tree::Empty_Node;
  return Bld::Load_Root_Project(path);
}

// What a project's Makefile holds between its defaults and its search
// directories: the external values, then the translated items.
inline void Write_Declarations(Prj::Tree::Node_Ref project) {
  Bld::Switches.Reset();
  Bld::Reset_Static_Values();
  Bld::Source_Files_State = Bld::Declaration_State::Not_Declared;
  Bld::Source_List_File_State = Bld::Declaration_State::Not_Declared;
  Bld::Write_External_Values(project);
  Bld::Translate_Items(project, Namet::Null_Name, false,
                       Prj::Tree::First_Item(Prj::Tree::Project_Declaration_Node(project)));
}

// The make text of the declarations of a project Demo holding Items, after
// the context clause Context; each time in a freshly started generator,
// since a run reads each project file once.
inline std::string Translate(const Scratch_Directory& dir, std::string_view items,
                             std::string_view context = "") {
  Start_Up_Generator();
  Write_File(dir / "demo.vdx",
             std::string(context) + "project Demo is\n" + std::string(items) + "end Demo;\n");
  Prj::Tree::Node_Ref project = Load_Project(dir / "demo.vdx");
  EXPECT_NE(Prj::Tree::Empty_Node, project) << items;
  if (project == Prj::Tree::Empty_Node) return "<not parsed>";
  return Make_Text_Of(dir, [&] { Write_Declarations(project); });
}

// The kept messages, one per line: "line:column: text".
inline std::string Recorded_Messages() {
  std::string messages;
  for (Erroutc::Message_Id id = Erroutc::Next_Kept_Message(Erroutc::First_Message); id != 0;
       id = Erroutc::Next_Kept_Message(Erroutc::Message(id).Next)) {
    messages += std::to_string(Erroutc::Message(id).Line) + ":" +
                std::to_string(Erroutc::Message(id).Col) + ": " +
                std::string(Erroutc::Text_Of(id)) + "\n";
  }
  return messages;
}

}  // namespace Makegen_Test_Support
