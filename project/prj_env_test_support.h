// Test helper for the project environment: builds processed projects and
// units in the tables, sends temporary files to a fresh directory of each
// test and captures console lines.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common_test_support.h"
#include "prj_com.h"
#include "prj_env.h"
#include "osint.h"
#include "project_test_support.h"
#include "temp_files.h"

namespace Prj_Env_Test {

using Common_Test::Name;

// A new project record with the standard naming scheme.
inline int32_t Add_Project(std::string_view name) {
  Prj::Project_Record record = Prj::Fresh_Project_Record();
  record.Name = Name(name);
  record.Path_Name = Name(std::string(name) + ".vdx");
  Prj::Projects.Add_Item(record);
  return Prj::Projects.Last();
}

// A chain of String_Elements holding the texts, in order.
inline int32_t Dir_List(std::initializer_list<std::string_view> dirs) {
  int32_t head = 0;
  int32_t last = 0;
  for (std::string_view dir : dirs) {
    Prj::String_Elements.Add_Item(Prj::String_List_Cell{.Value = Name(dir)});
    int32_t cell = Prj::String_Elements.Last();
    if (last == 0) {
      head = cell;
    } else {
      Prj::String_Elements[last].Next = cell;
    }
    last = cell;
  }
  return head;
}

// Appends `imported` at the end of the importer's chain of imports.
inline void Import(int32_t importer, int32_t imported) {
  Prj::Project_Lists.Add_Item(Prj::Project_List_Cell{.Project = imported});
  int32_t cell = Prj::Project_Lists.Last();
  int32_t* link = &Prj::Projects[importer].Imports;
  while (*link != 0) link = &Prj::Project_Lists[*link].Next;
  *link = cell;
}

inline void Extend(int32_t extending, int32_t extended) {
  Prj::Projects[extending].Extended_Project = extended;
  Prj::Projects[extended].Extending_Project = extending;
}

inline Prj::Com::Unit_Source Source(std::string_view file, int32_t project,
                                    std::string_view path = "") {
  Prj::Com::Unit_Source source;
  if (!file.empty()) source.File_Name = Name(file);
  if (!path.empty()) source.Path_Name = Name(path);
  source.Project = project;
  return source;
}

inline int32_t Add_Unit(std::string_view unit, const Prj::Com::Unit_Source& spec,
                        const Prj::Com::Unit_Source& body) {
  Prj::Com::Unit_Entry entry = Prj::Com::Init_Unit_Entry();
  if (!unit.empty()) entry.Unit_Name = Name(unit);
  entry.Part(Prj::Com::Unit_Part::SPECIFICATION) = spec;
  entry.Part(Prj::Com::Unit_Part::BODY_PART) = body;
  Prj::Com::Units.Add_Item(entry);
  return Prj::Com::Units.Last();
}

inline std::string Read_File(const std::string& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return "<missing " + path + ">";
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

inline bool Exists(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0;
}

// Number of entries of a directory, "." and ".." apart.
inline int Entry_Count(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return -1;
  int count = 0;
  while (dirent* entry = ::readdir(d)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") count++;
  }
  ::closedir(d);
  return count;
}

// The console lines written by f, each with its line end.
using Common_Test::Console_Output_Of;

// Each test starts from a freshly started and initialised project model,
// its temporary files going to a new directory of its own.
class Env_Test : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(Scratch);
    Project_Test_Support::Start_Up_And_Initialize();
    Temp_Files::Temporary_Directory = Temp_Dir;
  }

  void TearDown() override {
    Osint::Host = Osint::This_Host;
    Osint::Start_Up_Data();
  }

  Common_Test::Scratch_Directory Scratch;
  const std::string& Temp_Dir = Scratch.Path;
};

}  // namespace Prj_Env_Test
