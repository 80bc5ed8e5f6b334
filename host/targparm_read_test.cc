/*
 * Tests how Read_Target_Parameters finds system.ads. A file placed in a source directory under the
 * scratch area is read once, and a second call reads nothing. With no such file, the call writes
 * two lines to the console, raises Types::Unrecoverable_Error and leaves Parameters_Read false, so
 * a later call would look again.
 */
#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "host_test_support.h"
#include "osint.h"
#include "targparm.h"
#include "types.h"

namespace {

using Common_Test::Captured_Text;

// system.ads with every required parameter, all False but Denorm.
std::string System_Text() {
  std::string text = "package System is\n   Run_Time_Name : constant String := \"dos\";\n";
  for (std::string_view name : Host_Test_Support::Target_Parameter_Names) {
    // Denorm alone is True, so reading True back shows that the file's values were stored and not
    // left at their defaults.
    text += "   " + std::string(name) + " : constant Boolean := " + (name == "Denorm" ? "True" : "False") + ";\n";
  }
  return text + "end System;\n";
}

class TargparmRead : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    Host_Test_Support::Start_Up_Host_Units();
    Common_Test::Capture_Console();
  }
  void TearDown() override { Console::Remove_Line_Hook(); }
};

TEST_F(TargparmRead, FindsSystemAdsAlongTheSourceDirectoriesOnce) {
  Host_Test_Support::Write_Temp_File("rts/system.ads", System_Text());
  Osint::Append_Source_Dir(Host_Test_Support::Temp_Directory() + "/rts");
  Targparm::Read_Target_Parameters();
  EXPECT_EQ("", Captured_Text());
  EXPECT_TRUE(Targparm::Parameter_Value[int(Targparm::Target_Parameter::Denorm)]);
  EXPECT_EQ("dos", Namet::Text_Of(Targparm::Run_Time_Name));
  // A second call reads nothing, even when the file is gone.
  Osint::Prepare_Search_Tables();
  // The empty capture after this call shows that no "cannot locate" lines were written.
  Targparm::Read_Target_Parameters();
  EXPECT_EQ("", Captured_Text());
}

// No source directory has been appended here, so the search for system.ads finds nothing.
TEST_F(TargparmRead, AMissingSystemAdsIsReportedAndRaised) {
  bool raised = false;
  try {
    Targparm::Read_Target_Parameters();
  } catch (const Types::Unrecoverable_Error&) {
    raised = true;
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ("fatal error, run-time library not installed correctly\ncannot locate file system.ads\n",
            Captured_Text());
  EXPECT_FALSE(Targparm::Parameters_Read);
}

}  // namespace
