// Tests of the style checks, run through the scanner as it calls them, and
// directly for the checks it does not call.
#include "style_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "options.h"
#include "project_scanner_test_support.h"
#include "style_switches.h"

namespace {

using Scanner_Test::Messages;
using Scanner_Test::Scan_Text;

// Each test is skipped without a scratch area and starts the host units afresh, so state from
// earlier tests does not carry over.
class StyleChecks : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    Host_Test_Support::Start_Up_Host_Units();
  }
};

// The style switches, a text, and every message its scan reports.
struct Case {
  // switches are the letters given to Style_Switches::Set; messages is the expected text of
  // Messages(), each as "offset: text", joined by " / ".
  std::string_view switches;
  std::string_view text;
  std::string_view messages;
};

void Check_Cases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; c++) {
    SCOPED_TRACE(testing::Message() << "switches " << c->switches << ", text \"" << c->text << "\"");
    // Switches are reset for every case so letters from the previous case do not stay on; the
    // trace names the failing case.
    Style_Switches::Reset();
    // A switch string that Set refuses stops the remaining cases.
    ASSERT_TRUE(Style_Switches::Set(c->switches).OK);
    Errutil::Reset_Messages();
    Scan_Text(c->text);
    EXPECT_EQ(c->messages, Messages());
  }
}

// Takes the array by reference so its length N comes from its type.
template <size_t N>
void Check_Cases(const Case (&cases)[N]) {
  Check_Cases(cases, cases + N);
}

TEST_F(StyleChecks, NothingIsReportedWhileStyleChecksAreOff) {
  // With Style_Checks_On off after the default switches, every style check must stay silent; only
  // the scanner's own line-length message remains, inside the 300-letter last line.
  Style_Switches::Set_Default();
  Options::Settings.Style_Checks_On = false;
  Scan_Text("X:=1;--bad\tComment  \n\tPACKAGE f(x) \f\n" + std::string(300, 'a'));
  EXPECT_EQ("292: this line is too long", Messages());
}

TEST_F(StyleChecks, TokenSpacing) {
  // Offsets count from the start of the text: in "x:=1" the := at 1 needs a blank before it and
  // the 1 at 3 one after; in "a ( b )" the blanks at 3 and 5 are reported.
  constexpr Case Cases[] = {
      {"t", "x:=1", "1: (style) space required / 3: (style) space required"},
      {"t", "x := 1", ""},
      {"t", "a=>b", "1: (style) space required / 3: (style) space required"},
      {"t", "a..b", "1: (style) space required / 3: (style) space required"},
      {"t", "a|b", "1: (style) space required / 2: (style) space required"},
      {"t", "a:b", "1: (style) space required / 2: (style) space required"},
      {"t", "f (x , y)", "4: (style) space not allowed"},
      {"t", "f(x)", "1: (style) space required"},
      {"t", "a ( b )", "3: (style) space not allowed / 5: (style) space not allowed"},
      {"t", "(x,y);z", "3: (style) space required / 6: (style) space required"},
      {"t", "x<>", "1: (style) space required"},
      {"t", "(<>)", ""},
      {"t", "x' y", "2: (style) space not allowed"},
      {"t", "x'  -- c", ""},
      {"t", "(\n  x)", ""},
  };
  Check_Cases(Cases);
}

TEST_F(StyleChecks, TabsFormFeedsTrailingBlanksAndCasing) {
  // "\tx" reports the tab at 0; in "x  \ny\t\n" the first line's blanks start at 1 and the second
  // line's tab is at 5; after an apostrophe, Range and Access are not reported.
  constexpr Case Cases[] = {
      {"h", "x\ty", "1: (style) horizontal tab not allowed"},
      {"h", "\tx", "0: (style) horizontal tab not allowed"},
      {"h", "-- a\tb", "4: (style) horizontal tab not allowed"},
      {"f", "x\fy\vz", "1: (style) form feed not allowed / 3: (style) vertical tab not allowed"},
      {"b", "x  \ny\t\n", "1: (style) trailing spaces not permitted / "
                          "5: (style) trailing spaces not permitted"},
      {"b", "x\n\n", ""},
      {"k", "PACKAGE Is is", "0: (style) reserved words must be all lower case / "
                             "8: (style) reserved words must be all lower case"},
      {"k", "x'Range x'Access", ""},
  };
  Check_Cases(Cases);
}

TEST_F(StyleChecks, LineLengthSwitchReplacesTheScannersLimit) {
  // The 80-letter line, starting at 80, passes the limit switch m sets and is reported at 80 + 79
  // = 159; the 300-letter line, starting at 161, at 240; the scanner adds no message of its own.
  std::string line_79(79, 'a');
  std::string line_80(80, 'a');
  std::string line_300(300, 'a');
  Style_Switches::Set("m");
  Scan_Text(line_79 + "\n" + line_80 + "\n" + line_300);
  EXPECT_EQ("159: (style) this line is too long / 240: (style) this line is too long", Messages());
  Errutil::Reset_Messages();
  Style_Switches::Reset();
  // M100 sets the limit to 100: the 80-letter line passes and the 300-letter line, starting at 81,
  // is reported at 181.
  Style_Switches::Set("M100");
  Scan_Text(line_80 + "\n" + line_300 + "\n");
  EXPECT_EQ("181: (style) this line is too long", Messages());
}

TEST_F(StyleChecks, CommentForm) {
  // Lines of hyphens and text starting with punctuation pass; switch 3 sets indentation 3 without
  // c, so only the column is checked.
  constexpr Case Cases[] = {
      {"c", "--  word", ""},
      {"c", "-- word", "3: (style) space required"},
      {"c", "--word", "2: (style) two spaces required"},
      {"c", "---------", ""},
      {"c", "--!", ""},
      {"c", "-- word --", ""},
      {"c", "--word--", "2: (style) space required"},
      {"c", "x -- c", ""},
      {"c", "x--c", "1: (style) space required / 3: (style) space required"},
      {"3", "  -- x", "2: (style) bad column"},
      {"3", "   -- x", ""},
  };
  Check_Cases(Cases);
}

TEST_F(StyleChecks, ChecksTheScannerDoesNotCall) {
  // Indentation 3 together with switches t, a, i, p and e.
  Style_Switches::Set("3taipie");
  // Scans text up to its token number "tokens".
  auto token_at = [](std::string_view text, int tokens) {
    // Each call starts the scanner on a fresh text, so Token_Position and the line state come from
    // that text.
    Project_Scanner::Start(-1, Scanner_Test::Load_Text(text));
    for (int i = 0; i < tokens; i++) Project_Scanner::Next_Token();
  };
  // abs is the second token, at 4 in column 2: bad indentation at 4; in column 3 it passes, and
  // Check_Abs_Not reports the '-' right after it at 8.
  token_at("x\n  abs", 2);
  Style_Checks::Check_Indentation();
  token_at("x\n   abs-y", 2);
  Style_Checks::Check_Indentation();
  Style_Checks::Check_Abs_Not();
  // The + at 1 touches both a and b: messages at 1 and 2.
  token_at("a+b", 2);
  Style_Checks::Check_Binary_Operator();
  // A blank after a unary minus is reported at 1.
  token_at("- b", 1);
  Style_Checks::Check_Unary_Operator();
  token_at("x'first x'First", 3);
  Style_Checks::Check_Attribute_Casing();
  token_at("x'first x'First", 6);
  Style_Checks::Check_Pragma_Casing();
  EXPECT_EQ(
      "4: (style) bad indentation / 8: (style) space required / 1: (style) space required / "
      "2: (style) space required / 1: (style) space not allowed / "
      "2: (style) bad capitalization, mixed case required",
      Messages());
  Errutil::Reset_Messages();
  Sinput::File_Index file = Scanner_Test::Load_Text("if x\nthen\nend if;");
  Project_Scanner::Start(-1, file);
  Project_Scanner::Next_Token();
  Sinput::Position if_position = Tokens::Token_Position;
  // Two more tokens bring the scanner to then, at 5 on the line after if, so the first Check_Then
  // reports; the second, at end on the third line, does not.
  Project_Scanner::Next_Token();
  Project_Scanner::Next_Token();
  Style_Checks::Check_Then(if_position);
  Project_Scanner::Next_Token();
  Style_Checks::Check_Then(if_position);
  // Reports at the previous token, then at 5, and keeps the name.
  Style_Checks::Check_End_Label(Snames::Name_Project);
  EXPECT_EQ(Snames::Name_Project, Style_Checks::Label_Name);
  EXPECT_EQ("5: (style) misplaced \"then\" / 5: (style) \"end \" required", Messages());
}

TEST_F(StyleChecks, StartUpForgetsTheLabelName) {
  Style_Checks::Label_Name = Snames::Name_Project;
  // Start_Up_Host_Units must reach Style_Checks::Start_Up, which clears the kept name.
  Host_Test_Support::Start_Up_Host_Units();
  EXPECT_EQ(Namet::Null_Name, Style_Checks::Label_Name);
}

TEST_F(StyleChecks, ColumnInsertionFollowsSwitchL) {
  // Switch l is off after set-up, and Style_Checks_On off overrides it once set.
  EXPECT_FALSE(Style_Checks::RM_Column_Check());
  Style_Switches::Set("l");
  EXPECT_TRUE(Style_Checks::RM_Column_Check());
  Options::Settings.Style_Checks_On = false;
  EXPECT_FALSE(Style_Checks::RM_Column_Check());
}

}  // namespace
