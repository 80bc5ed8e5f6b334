// Tests of project-file loading and of the scan state saved around a nested
// project file.
#include "project_source_input.h"

#include <gtest/gtest.h>

#include "project_scanner.h"
#include "project_scanner_test_support.h"
#include "tokens.h"

namespace {

using Tokens::Token_Kind;

// Checks that a saved scan state lets the scanner pick up a first project file after a second one
// has been scanned to its end, that only the first load of a run becomes the root file, and how
// Starts_As_Subunit classifies the start of a file. Each test loads its texts through
// Scanner_Test::Load_Text, which writes a temporary file, loads it and removes the file.
class ProjectSourceInput : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    // The root-file tests expect each test to begin with no project file loaded.
    Host_Test_Support::Start_Up_Host_Units();
  }
};

TEST_F(ProjectSourceInput, RestoredStateContinuesTheFirstFile) {
  Sinput::File_Index outer = Scanner_Test::Load_Text("with \"inner\";\nproject Outer is end Outer;");
  Sinput::File_Index inner = Scanner_Test::Load_Text("package P is\n  X := \"v\" & '1';\n");
  Project_Scanner::Start(-1, outer);
  Project_Scanner::Next_Token();
  Project_Scanner::Next_Token();
  // After "with", the second token is the string "inner"; its position and name are checked again
  // after restoring.
  ASSERT_EQ(Token_Kind::TOK_STRING_LITERAL, Tokens::Current_Token);
  Sinput::Position string_position = Tokens::Token_Position;
  Namet::Name_Ref string_name = Tokens::Current_Token_Name;

  Project_Source_Input::Project_Scan_State saved;
  Project_Source_Input::Save_State(saved);
  // Starting on the inner file overwrites the token variables and the current file and text, which
  // the restore must bring back.
  Project_Scanner::Start(-1, inner);
  int inner_tokens = 0;
  do {
    Project_Scanner::Next_Token();
    inner_tokens++;
  } while (Tokens::Current_Token != Token_Kind::TOK_EOF);
  // The ten are package, P, is, X, :=, "v", &, '1', ; and EOF.
  EXPECT_EQ(10, inner_tokens);
  EXPECT_EQ(inner, Sinput::Current_File);

  Project_Source_Input::Restore_State(saved);
  EXPECT_EQ(outer, Sinput::Current_File);
  EXPECT_EQ(Sinput::Text_Of(outer).Chars, Sinput::Current_Text.Chars);
  EXPECT_EQ(Token_Kind::TOK_STRING_LITERAL, Tokens::Current_Token);
  EXPECT_EQ(string_position, Tokens::Token_Position);
  EXPECT_EQ(string_name, Tokens::Current_Token_Name);
  EXPECT_EQ(Token_Kind::TOK_WITH, Tokens::Previous_Token);
  Project_Scanner::Next_Token();
  EXPECT_EQ("SEMICOLON 12", Scanner_Test::Describe_Current_Token());
  Project_Scanner::Next_Token();
  EXPECT_EQ("IDENTIFIER 14 project", Scanner_Test::Describe_Current_Token());
  EXPECT_EQ(2, Sinput::Line_Of_Position(Tokens::Token_Position));
  // A saved state is not used up by restoring it.
  Project_Source_Input::Restore_State(saved);
  Project_Scanner::Next_Token();
  EXPECT_EQ("SEMICOLON 12", Scanner_Test::Describe_Current_Token());
  EXPECT_EQ("", Scanner_Test::Messages());
}

TEST_F(ProjectSourceInput, FirstLoadOfTheRunIsTheRootFile) {
  Sinput::File_Index first = Scanner_Test::Load_Text("project A is end A;");
  EXPECT_NE(Sinput::No_File, first);
  EXPECT_EQ(first, Sinput::Root_File);
  Scanner_Test::Load_Text("project B is end B;");
  EXPECT_EQ(first, Sinput::Root_File);
}

TEST_F(ProjectSourceInput, UnreadableFirstFileLeavesNoRootFile) {
  // A failed first load still counts as the first: Root_File becomes No_File and the flag is
  // cleared, so the readable file loaded next is not the root.
  EXPECT_EQ(Sinput::No_File, Project_Source_Input::Load_File_Source("/nonexistent/dir/p.vdx"));
  EXPECT_EQ(Sinput::No_File, Sinput::Root_File);
  Scanner_Test::Load_Text("project B is end B;");
  EXPECT_EQ(Sinput::No_File, Sinput::Root_File);
}

TEST_F(ProjectSourceInput, StartsAsSubunit) {
  struct Case {
    std::string_view text;
    bool subunit;
  };
  // A procedure token ends the search before "separate" is reached, and text with no unit keyword
  // runs to EOF and gives false.
  constexpr Case Cases[] = {
      {"with A; private with B;\nseparate (P) package body Q is end Q;", true},
      {"package P is end P;", false},
      {"-- only a comment\n", false},
      {"", false},
      {"procedure P is separate;", false},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.subunit, Project_Source_Input::Starts_As_Subunit(Scanner_Test::Load_Text(c.text)));
  }
}

}  // namespace
