#include "targparm.h"

#include <gtest/gtest.h>

#include <string>

#include "host_test_support.h"
#include "namet.h"
#include "types.h"

namespace {

// A system.ads with every required parameter line; Denorm and Machine_Rounds
// are True, all others False.
std::string System_Text(std::string_view extra_lines, std::string_view skipped_parameter = "") {
  // The first two lines end in CR LF and the rest in LF, so both line endings are read by the same
  // parse.
  std::string text = "package System is\r\n   pragma Pure (System);\r\n";
  text += extra_lines;
  for (std::string_view name : Host_Test_Support::Target_Parameter_Names) {
    // Leaving out one required name provokes the "missing line for parameter" error.
    if (name == skipped_parameter) continue;
    bool value = name == "Denorm" || name == "Machine_Rounds";
    text += "   " + std::string(name) + " : constant Boolean := " + (value ? "True" : "False") + ";\n";
  }
  return text + "end System;\n";
}

class TargparmTest : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    Host_Test_Support::Start_Up_Host_Units();
  }

  // Parses text; gives the standard error output and whether the text was
  // rejected.
  static std::pair<std::string, bool> Parse(const std::string& text) {
    Sinput::File_Index file = Sinput::Load_Source(Host_Test_Support::Write_Temp_File("system.ads", text));
    testing::internal::CaptureStderr();
    bool rejected = false;
    try {
      Targparm::Parse_Target_Parameters(Sinput::Text_Of(file), Sinput::First_Position_Of(file),
                                        Sinput::Last_Position_Of(file) - 1);
    } catch (const Types::Unrecoverable_Error&) {
      rejected = true;
    }
    return {testing::internal::GetCapturedStderr(), rejected};
  }
};

TEST_F(TargparmTest, StartValuesWithoutAText) {
  for (bool found : Targparm::Parameter_Found) EXPECT_FALSE(found);
  for (bool value : Targparm::Parameter_Value) EXPECT_FALSE(value);
  for (bool restriction : Targparm::Restrictions_On_Target) EXPECT_FALSE(restriction);
  for (Uintp::Uint u : Targparm::Restriction_Parameters_On_Target) EXPECT_EQ(Uintp::No_Uint, u);
  EXPECT_EQ(Namet::Null_Name, Targparm::Run_Time_Name);
  EXPECT_EQ(' ', Targparm::Locking_Policy);
}

TEST_F(TargparmTest, ReadsParametersPragmasAndRunTimeName) {
  auto [errors, rejected] = Parse(System_Text(
      "   Run_Time_Name : constant String := \"Dos Run_Time 2\";\n"
      "pragma Restrictions (Max_Tasks => 1_000);\n"
      "pragma Locking_Policy (Ceiling_Locking);\n"
      "pragma Discard_Names;\n"));
  EXPECT_EQ("", errors);
  EXPECT_FALSE(rejected);
  using P = Targparm::Target_Parameter;
  EXPECT_TRUE(Targparm::Parameter_Value[int(P::Denorm)]);
  EXPECT_TRUE(Targparm::Parameter_Value[int(P::Machine_Rounds)]);
  EXPECT_FALSE(Targparm::Parameter_Value[int(P::AAMP)]);
  // Front_End_ZCX_Support is the last required parameter and has a line. High_Integrity_Mode, one
  // of the two optional ones, has none in the text, so it stays not found.
  EXPECT_TRUE(Targparm::Parameter_Found[int(P::Front_End_ZCX_Support)]);
  EXPECT_FALSE(Targparm::Parameter_Found[int(P::High_Integrity_Mode)]);
  // Blanks, digits and an underscore are accepted in the run-time name, while "bad-name" in the
  // format cases is rejected.
  EXPECT_EQ("Dos Run_Time 2", Namet::Text_Of(Targparm::Run_Time_Name));
  // The underscore in 1_000 is skipped, giving 1000 for MAX_TASKS.
  EXPECT_TRUE(Uintp::Equal_Int(
      Targparm::Restriction_Parameters_On_Target[int(Targparm::Restriction_Parameter_Id::MAX_TASKS)], 1000));
  EXPECT_EQ('C', Targparm::Locking_Policy);
  EXPECT_TRUE(Targparm::Discard_Names);

  // The text is read once per run.
  EXPECT_EQ(std::make_pair(std::string(), false), Parse("garbage"));
}

TEST_F(TargparmTest, FormatProblemsAreReportedAndRejected) {
  struct Case {
    std::string text;
    std::string errors;
  };
  const Case cases[] = {
      {System_Text("pragma Unknown (X);\n"), "unrecognized line in system.ads: pragma Unknown (X)\n"},
      {System_Text("pragma Restrictions (No_Such_Thing);\n"),
       "fatal error: system.ads is incorrectly formatted\n"
       "unrecognized restrictions pragma: pragma Restrictions (No_Such_Thing)\n"},
      {System_Text("", "Denorm"),
       "fatal error: system.ads is incorrectly formatted\nmissing line for parameter: Denorm\n"},
      {System_Text("   AAMP : constant Boolean := False;\n"),
       "fatal error: system.ads is incorrectly formatted\nduplicate line for parameter: AAMP\n"},
      {System_Text("   Run_Time_Name : constant String := \"bad-name\";\n"),
       "incorrectly formatted Run_Time_Name in system.ads\n"},
      {"package System is\n", "fatal error, system.ads not formatted correctly\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors);
    // Started up again for each case: once one text has been read, any further text is ignored and
    // would not be rejected.
    Host_Test_Support::Start_Up_Host_Units();
    auto [errors, rejected] = Parse(c.text);
    EXPECT_EQ(c.errors, errors);
    EXPECT_TRUE(rejected);
  }
}

}  // namespace
