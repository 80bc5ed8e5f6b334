/*
 * Tests the host unit's reading of the command name from argument 0, its stop and exit routines,
 * file name case folding, and the settings taken from the host answers. The fixture runs the three
 * start-ups in order with the chosen answers. It clears argument 0 before and after each test
 * because the start-ups keep whatever argument 0 was given.
 */
#include "osint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "common_test_support.h"
#include "console.h"
#include "host_units.h"
#include "namet.h"
#include "options.h"

namespace {

// Each test starts the unit afresh with the answers it asks for, without
// an argument 0, and leaves this host's answers and no argument 0 behind
// (the start-ups keep it, and it may name a test's own text).
class OsintTest : public testing::Test {
 protected:
  void Start_With(const Osint::Host_Answers& answers) {
    Osint::Host = answers;
    Osint::Start_Up_Data();
    Osint::Start_Up();
    Osint::Start_Up_Search();
  }
  void SetUp() override {
    Osint::Set_Command_Argument(nullptr);
    Start_With(Osint::This_Host);
  }
  void TearDown() override {
    Start_With(Osint::This_Host);
    Osint::Set_Command_Argument(nullptr);
    Console::Remove_Line_Hook();
  }
};

// The name is loaded into the Namet work buffer, which is indexed from 1, so the copy starts at
// element 1.
std::string Command_Name_Of(const char* argument_0) {
  Osint::Set_Command_Argument(argument_0);
  Osint::Load_Command_Name();
  return std::string(&Namet::Work_Buffer[1], static_cast<size_t>(Namet::Work_Length));
}

// On this host the simple name is taken after the last '/' only. A final ".exe" in any case is
// removed first, then a version of digits after '.' or ';'. Digits are kept when they reach the
// start of the name, and a lone ".exe" is kept. For example, "tool.exe.12" loses ".12" and then
// ".exe".
TEST_F(OsintTest, LoadCommandNameKeepsTheSimpleNameWithoutSuffixes) {
  Start_With(Osint::Dos_Host);
  struct Case {
    const char* argument_0;
    std::string_view name;
  };
  constexpr Case Cases[] = {
      {"C:/DJGPP/BIN/VDXCMD.EXE", "VDXCMD"},
      {"C:\\TOOLS\\VDX2MAKE.EXE", "C:\\TOOLS\\VDX2MAKE"},  // '\' separates nothing
      {"vdx2make", "vdx2make"},
      {"vdx2make.EXE", "vdx2make"},
      {"x.exe", "x"},
      {".exe", ".exe"},
      {"bin/.exe", ".exe"},
      {"tool.12", "tool"},
      {"tool;3", "tool"},
      {"tool12", "tool12"},
      {"1234", "1234"},
      {"dir/1234", "1234"},  // the digits reach the start of the name
      {"tool.12.exe", "tool.12"},
      {"tool.exe.12", "tool"},
      {"a/b/", ""},
      {"", ""},
      {nullptr, ""},  // no argument 0 at all
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.argument_0);
    EXPECT_EQ(c.name, Command_Name_Of(c.argument_0));
  }
}

TEST_F(OsintTest, LoadCommandNameCutsAnOverlongNameToTheBuffer) {
  const std::string long_name(Namet::Max_Work_Length + 10, 'a');
  // A name longer than the buffer is cut to exactly Max_Work_Length characters.
  EXPECT_EQ(static_cast<size_t>(Namet::Max_Work_Length), Command_Name_Of(long_name.c_str()).size());
}

// The command name is printed in lower case without its suffix, and the partial text already in
// the work buffer is left unchanged.
TEST_F(OsintTest, PutToolNameLowersTheNameAndKeepsTheNameBuffer) {
  Osint::Set_Command_Argument("C:/TOOLS/BIN/VdxCmd.EXE");
  std::memcpy(&Namet::Work_Buffer[1], "partial", 7);
  Namet::Work_Length = 7;
  EXPECT_EQ("vdxcmd\n", Common_Test::Console_Output_Of([] {
    Osint::Put_Tool_Name();
    Console::End_Line();
  }));
  EXPECT_EQ(7, Namet::Work_Length);
  EXPECT_EQ("partial", std::string_view(&Namet::Work_Buffer[1], 7));
}

// The parts are joined, put after the command name and ": ", written as one line, and the program
// exits with status 4.
TEST_F(OsintTest, StopWithMessageWritesOneLineAndExitsWithFour) {
  Osint::Set_Command_Argument("C:/TOOLS/VDX2MAKE.EXE");
  EXPECT_EXIT(Osint::Stop_With_Message("no Makefile created"), testing::ExitedWithCode(4),
              "vdx2make: no Makefile created\n");
  EXPECT_EXIT(Osint::Stop_With_Message("a", "b", "c"), testing::ExitedWithCode(4),
              "vdx2make: abc\n");
  EXPECT_EXIT(Osint::Stop_With_Message(""), testing::ExitedWithCode(4), "vdx2make: \n");
}

TEST_F(OsintTest, ExitKindsEndWithTheirStatus) {
  struct Case {
    Osint::Exit_Code kind;
    int status;
  };
  constexpr Case Cases[] = {
      {Osint::Exit_Code::E_SUCCESS, 0},    {Osint::Exit_Code::E_WARNINGS, 0},
      {Osint::Exit_Code::E_NO_CODE, 6},    {Osint::Exit_Code::E_NO_COMPILE, 1},
      {Osint::Exit_Code::E_ERRORS, 5},     {Osint::Exit_Code::E_FATAL, 4},
  };
  for (const Case& c : Cases) {
    EXPECT_EXIT(Osint::Exit_With_Code(c.kind), testing::ExitedWithCode(c.status), "");
  }
  // E_ABORT ends the process without a set exit status, so only its death is checked.
  EXPECT_DEATH(Osint::Exit_With_Code(Osint::Exit_Code::E_ABORT), "");
}

TEST_F(OsintTest, FoldFileNameCaseFollowsTheHost) {
  std::string name = "Proj_A.VDX\xC9/Sub";
  Osint::Fold_File_Name_Case(name);
  // This host keeps case, so nothing changes. The folding host lowers ASCII letters and leaves
  // other bytes and the '/' as they are.
  EXPECT_EQ("Proj_A.VDX\xC9/Sub", name);

  Start_With(Osint::Dos_Host);
  EXPECT_FALSE(Osint::Host_Names_Keep_Case);
  Osint::Fold_File_Name_Case(name);
  EXPECT_EQ("proj_a.vdx\xC9/sub", name);
}

TEST_F(OsintTest, StartUpTakesTheHostAnswers) {
  EXPECT_TRUE(Osint::Host_Names_Keep_Case);
  EXPECT_EQ('p', Options::Settings.Identifier_Set);
  // On this host Max_File_Name_Length is the largest 32-bit int; the folding host sets 8.
  EXPECT_EQ(2147483647, Options::Settings.Max_File_Name_Length);

  Start_With(Osint::Dos_Host);
  EXPECT_FALSE(Osint::Host_Names_Keep_Case);
  EXPECT_EQ(8, Options::Settings.Max_File_Name_Length);
}

// main gives argument 0 before the start-ups, which keep it, so that a stop
// while they run names the program too.
TEST_F(OsintTest, StartUpsKeepArgument0) {
  Osint::Set_Command_Argument("/opt/bin/other");
  Host_Units::Start_Up();
  Host_Units::Start_Up_Project_Reading();
  EXPECT_EXIT(Osint::Stop_With_Message("stopped"), testing::ExitedWithCode(4), "other: stopped\n$");
}

TEST_F(OsintTest, OnlySlashSeparatesDirectories) {
  EXPECT_TRUE(Osint::Is_Dir_Separator('/'));
  EXPECT_FALSE(Osint::Is_Dir_Separator('\\'));
  EXPECT_FALSE(Osint::Is_Dir_Separator(':'));
}

}  // namespace
