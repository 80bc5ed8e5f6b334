// Test helper: runs, in program order, the start-ups that project-model
// tests and the folders above need, so each test starts from a freshly
// started program with the preset names entered.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "host_test_support.h"
#include "prj.h"
#include "prj_attr.h"
#include "prj_com.h"
#include "prj_env.h"
#include "prj_tree.h"
#include "project_scanner.h"
#include "sinput.h"

namespace Project_Test_Support {

// The host start-ups, then the project units' own.
inline void Start_Up_Project_Units() {
  Host_Test_Support::Start_Up_Host_Units();
  Project_Scanner::Start_Up();
  Prj::Com::Start_Up_Data();
  Prj::Start_Up_Data();
  Prj::Attr::Start_Up_Data();
  Prj::Env::Start_Up();
  Prj::Tree::Start_Up_Data();
}

// As the generator's entry leaves things before it asks for the project
// tree: the project model initialised as well.
inline void Start_Up_And_Initialize() {
  Start_Up_Project_Units();
  Prj::Initialize_Project_Data();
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
