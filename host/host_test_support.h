// Test helper: runs, in program order, the start-ups that host tests need,
// so each test starts from a freshly started program with the name table
// set up and the preset names entered.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common_test_support.h"
#include "common_units.h"
#include "host_units.h"
#include "namet.h"
#include "osint.h"
#include "sinput.h"

namespace Host_Test_Support {

// The start-ups of a freshly started program up to this folder, then the
// names set up. Argument 0 comes first, as in main: none, since the
// start-ups keep whatever name an earlier test set; a test that needs one
// sets it afterwards.
inline void Start_Up_Host_Units() {
  Osint::Set_Command_Argument(nullptr);
  Host_Units::Start_Up();
  Host_Units::Start_Up_Project_Reading();
  Common_Units::Set_Up_Names();
}

// The Boolean parameters a system.ads must declare, in the order tests write them.
inline constexpr std::string_view Target_Parameter_Names[] = {
    "AAMP", "Backend_Divide_Checks", "Backend_Overflow_Checks", "Command_Line_Args",
    "Configurable_Run_Time", "Duration_32_Bits", "Denorm", "Functions_Return_By_DSP",
    "Exit_Status_Supported", "Frontend_Layout", "Fractional_Fixed_Ops", "Machine_Overflows",
    "Machine_Rounds", "Support_64_Bit_Divides", "Support_Aggregates", "Support_Composite_Assign",
    "Support_Composite_Compare", "Stack_Check_Default", "Stack_Check_Probes", "Support_Long_Shifts",
    "Signed_Zeros", "Suppress_Standard_Library", "Use_Ada_Main_Program_Name", "OpenVMS",
    "ZCX_By_Default", "ZEMC_ZCX_Support", "Front_End_ZCX_Support",
};

// A fresh directory of this test process, made on first use and removed
// with everything in it when the process ends; a test that works in it
// starts with VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch()).
inline const Common_Test::Scratch_Directory& Temp_Scratch() {
  static const Common_Test::Scratch_Directory dir;
  return dir;
}

inline const std::string& Temp_Directory() { return Temp_Scratch().Path; }

// Writes text, bytes as given, to name in the temporary directory (made
// below it when name holds directories) and gives the file's path.
inline std::string Write_Temp_File(std::string_view name, std::string_view text) {
  std::string path = Temp_Directory() + "/" + std::string(name);
  for (size_t slash = path.find('/', Temp_Directory().size() + 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    std::string dir = path.substr(0, slash);
    ::mkdir(dir.c_str(), 0777);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    ADD_FAILURE() << "cannot write " << path << ": " << std::strerror(errno);
    return path;
  }
  const bool written = text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written) ADD_FAILURE() << "cannot write " << path << ": " << std::strerror(errno);
  return path;
}

// Loads path and records its line starts as the scanner would while passing
// the line ends; leaves the file current. Gives the file index (0: failed).
inline Sinput::File_Index Load_With_Lines(const std::string& path) {
  Sinput::File_Index file = Sinput::Load_Source(path);
  if (file == 0) return 0;
  Sinput::Current_File = file;
  Sinput::Current_Text = Sinput::Text_Of(file);
  Sinput::Position p = Sinput::First_Position_Of(file);
  while (p < Sinput::Last_Position_Of(file)) {
    char c = Sinput::Current_Text[p];
    p = c >= 10 && c <= 13 ? Sinput::Skip_Line_Terminator(p).New_Position : p + 1;
  }
  return file;
}

}  // namespace Host_Test_Support
