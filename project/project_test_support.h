// Test helper: runs, in program order, the start-ups that project-model
// tests and the folders above need, so each test starts from a freshly
// started program with the preset names entered.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "common_units.h"
#include "host_test_support.h"
#include "osint.h"
#include "prj.h"
#include "prj_tree.h"
#include "project_scanner.h"
#include "project_units.h"
#include "sinput.h"

namespace Project_Test_Support {

// The start-ups of a freshly started program up to this folder, then the
// names set up as the generator's entry sets them up; the project data is
// left to the test, which checks its initialisation. Argument 0 comes
// first, as in main: none, whatever an earlier test set.
inline void Start_Up_Project_Units() {
  Osint::Set_Command_Argument(nullptr);
  Project_Units::Start_Up();
  Common_Units::Set_Up_Names();
}

// As the generator's entry leaves things before it asks for the project
// tree: no argument 0, the start-ups, then the run's set-up.
inline void Start_Up_And_Initialize() {
  Osint::Set_Command_Argument(nullptr);
  Project_Units::Start_Up();
  Project_Units::Set_Up_Run();
}

// Writes `text` to a file named `simple_name` in the test's temporary
// directory, loads it and starts the scanner on it; gives the file's index.
inline Sinput::File_Index Start_Scanning(std::string_view text,
                                         std::string_view simple_name = "scanned.vdx") {
  std::string path = Host_Test_Support::Temp_Directory() + "/" + std::string(simple_name);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(nullptr, file) << path;
  if (file == nullptr) return Sinput::No_File;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  Sinput::File_Index index = Sinput::Load_Source(path);
  EXPECT_NE(Sinput::No_File, index) << path;
  Project_Scanner::Start(-1, index);
  return index;
}

}  // namespace Project_Test_Support
