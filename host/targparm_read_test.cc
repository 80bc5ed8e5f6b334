#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "host_test_support.h"
#include "osint.h"
#include "targparm.h"
#include "types.h"

namespace {

std::string Captured;
void Capture_Line(std::string_view line) { Captured += line; }

// system.ads with every required parameter, all False but Denorm.
std::string System_Text() {
  constexpr std::string_view Names[] = {
      "AAMP", "Backend_Divide_Checks", "Backend_Overflow_Checks", "Command_Line_Args",
      "Configurable_Run_Time", "Duration_32_Bits", "Denorm", "Functions_Return_By_DSP",
      "Exit_Status_Supported", "Frontend_Layout", "Fractional_Fixed_Ops", "Machine_Overflows",
      "Machine_Rounds", "Support_64_Bit_Divides", "Support_Aggregates", "Support_Composite_Assign",
      "Support_Composite_Compare", "Stack_Check_Default", "Stack_Check_Probes", "Support_Long_Shifts",
      "Signed_Zeros", "Suppress_Standard_Library", "Use_Ada_Main_Program_Name", "OpenVMS",
      "ZCX_By_Default", "ZEMC_ZCX_Support", "Front_End_ZCX_Support"};
  std::string text = "package System is\n   Run_Time_Name : constant String := \"dos\";\n";
  for (std::string_view name : Names) {
    text += "   " + std::string(name) + " : constant Boolean := " + (name == "Denorm" ? "True" : "False") + ";\n";
  }
  return text + "end System;\n";
}

class TargparmRead : public testing::Test {
 protected:
  void SetUp() override {
    Host_Test_Support::Start_Up_Host_Units();
    Captured.clear();
    Console::Install_Line_Hook(Capture_Line);
  }
  void TearDown() override { Console::Remove_Line_Hook(); }
};

TEST_F(TargparmRead, FindsSystemAdsAlongTheSourceDirectoriesOnce) {
  Host_Test_Support::Write_Temp_File("rts/system.ads", System_Text());
  Osint::Append_Source_Dir(Host_Test_Support::Temp_Directory() + "/rts");
  Targparm::Read_Target_Parameters();
  EXPECT_EQ("", Captured);
  EXPECT_TRUE(Targparm::Parameter_Value[int(Targparm::Target_Parameter::Denorm)]);
  EXPECT_EQ("dos", Namet::Text_Of(Targparm::Run_Time_Name));
  // A second call reads nothing, even when the file is gone.
  Osint::Prepare_Search_Tables();
  Targparm::Read_Target_Parameters();
  EXPECT_EQ("", Captured);
}

TEST_F(TargparmRead, AMissingSystemAdsIsReportedAndRaised) {
  bool raised = false;
  try {
    Targparm::Read_Target_Parameters();
  } catch (const Types::Unrecoverable_Error&) {
    raised = true;
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ("fatal error, run-time library not installed correctly\ncannot locate file system.ads\n",
            Captured);
  EXPECT_FALSE(Targparm::Parameters_Read);
}

}  // namespace
