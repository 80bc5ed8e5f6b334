/*
 * Tests recording and listing of messages: how templates expand and classify, which reports the
 * same-line rule drops, how the chain is ordered by file and position, where token reports are
 * flagged, and what the one-line, -v and whole-source listings and their summary print. Each test
 * starts the host units up, writes a four-line project into a temporary scratch directory and
 * makes it the root file, so message ids and counts start afresh. At turns a marker in that text
 * into a flag position, and List captures both streams around one call of Print_Messages. TearDown
 * puts back the options the tests change.
 */
#include "errutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "err_vars.h"
#include "erroutc.h"
#include "host_test_support.h"
#include "namet.h"
#include "options.h"
#include "tokens.h"

namespace {

constexpr std::string_view Root_Text =
    "project P is\n"
    "   for Source_Dirs use (\"src\");\n"
    "\tfor Main use (\"m\");\n"
    "end P;\n";

struct Listing {
  std::string out;
  std::string err;
};

std::string Blanks(size_t n) { return std::string(n, ' '); }

class ErrutilTest : public testing::Test {
 protected:
  void SetUp() override {
    // Tests are skipped when no scratch directory is available, since every one needs the root
    // file on disk.
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    Host_Test_Support::Start_Up_Host_Units();
    root_path = Host_Test_Support::Write_Temp_File("lib/p.vdx", Root_Text);
    root = Host_Test_Support::Load_With_Lines(root_path);
    Sinput::Root_File = root;
  }
  void TearDown() override {
    Options::Settings.Verbose = false;
    Options::Settings.List_Main_Source = false;
    // Restores a large limit so the limit line does not appear in other tests.
    Options::Settings.Error_Limit = 9999;
  }

  // The position of the first occurrence of marker in the root text.
  static Sinput::Position At(std::string_view marker) {
    size_t offset = Root_Text.find(marker);
    EXPECT_NE(std::string_view::npos, offset) << marker;
    // The offset in Root_Text is used as the position without adding First_Position_Of, unlike the
    // positions in the other files loaded by the tests.
    return Sinput::Position(offset);
  }

  static Namet::Name_Ref Name(std::string_view text) {
    // Building a name goes through Namet's work buffer, which is emptied first so earlier text
    // does not leak into the name.
    Namet::Work_Length = 0;
    Namet::Append_Text(text);
    return Namet::Lookup_Or_Enter();
  }

  static Listing List(bool verbose) {
    Options::Settings.Verbose = verbose;
    // Both streams are captured, because the one-line form and the summary can each go to standard
    // error.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Errutil::Print_Messages("project");
    Listing listing;
    listing.out = testing::internal::GetCapturedStdout();
    listing.err = testing::internal::GetCapturedStderr();
    return listing;
  }

  // The texts of the chain's kept messages, in chain order.
  static std::vector<std::string> Kept_Texts() {
    std::vector<std::string> texts;
    // Walks the entire chain, including deleted messages, and keeps only those not marked Deleted.
    for (Erroutc::Message_Id m = Erroutc::First_Message; m != 0; m = Erroutc::Message(m).Next) {
      if (!Erroutc::Message(m).Deleted) texts.emplace_back(Erroutc::Text_Of(m));
    }
    return texts;
  }

  std::string root_path;
  Sinput::File_Index root = 0;
};

// ---------------------------------------------------------------- recording

TEST_F(ErrutilTest, TemplatesExpandTheirInsertions) {
  struct Case {
    std::string_view template_text;
    std::string_view name_1, name_2;
    std::string_view expected;
  };
  // Names are printed with a capital after each underscore ("source_dirs" gives "Source_Dirs"); a
  // name that already carries quotes gets none added; a null name inserts nothing, leaving the
  // leading blank; a single capital is not a reserved word; and the quote mark makes "!" plain
  // text.
  const Case cases[] = {
      {"package % not declared in project %", "bar", "proj", "package \"Bar\" not declared in project \"Proj\""},
      {"reference to `%''Switches` not allowed here", "compiler", "",
       "reference to \"Compiler'Switches\" not allowed here"},
      {"unknown project file: {", "Lib/Proj.vdx", "", "unknown project file: \"Lib/Proj.vdx\""},
      {"END expected", "", "", "\"end\" expected"},
      {"expected PROJECT or EXTENDS", "", "", "expected \"project\" or \"extends\""},
      {"'!= should be /=", "", "", "!= should be /="},
      {"% is not a variable", "", "", " is not a variable"},
      {"?variable % is unused", "source_dirs", "", "variable \"Source_Dirs\" is unused"},
      {"operator % here", "\"and\"", "", "operator \"and\" here"},
      {"A single capital, (%)", "x", "", "A single capital, (\"X\")"},
      {"\\continued with %", "my_name", "", "continued with \"My_Name\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.template_text);
    // An empty case field stands for Null_Name, so that insertion adds no text.
    Err_Vars::Insert_Name_1 = c.name_1.empty() ? Namet::Null_Name : Name(c.name_1);
    Err_Vars::Insert_Name_2 = c.name_2.empty() ? Namet::Null_Name : Name(c.name_2);
    Errutil::Report_Error(c.template_text, At("project"));
    EXPECT_EQ(c.expected, Erroutc::Text_Of(Erroutc::Current_Message));
    // Reset between cases so the same-line rule cannot drop the next case's message and
    // Current_Message is the new one.
    Errutil::Reset_Messages();
  }
}

TEST_F(ErrutilTest, NameInsertionsConsumeTheNamesInOrder) {
  Err_Vars::Insert_Name_1 = Name("bar");
  Err_Vars::Insert_Name_2 = Name("proj");
  Errutil::Report_Error("package % not declared in project %", At("project"));
  // Every insertion name is cleared after the report, even the third one, which this template
  // never used.
  EXPECT_EQ(Namet::Null_Name, Err_Vars::Insert_Name_1);
  EXPECT_EQ(Namet::Null_Name, Err_Vars::Insert_Name_2);
  EXPECT_EQ(Namet::Null_Name, Err_Vars::Insert_Name_3);

  Err_Vars::Insert_Name_1 = Namet::Error_Name;
  Errutil::Report_Error("!% expected", At("P is"));
  EXPECT_EQ("<error> expected", Erroutc::Text_Of(Erroutc::Current_Message));
}

TEST_F(ErrutilTest, TemplatesClassifyTheirMessages) {
  struct Case {
    std::string_view template_text;
    bool warn, style, serious, uncond;
  };
  // In the last case the quote only makes the first "!" plain; the second "!" still makes the
  // message unconditional. Warnings and style messages are recorded as not serious.
  constexpr Case cases[] = {
      {"plain error", false, false, true, false},
      {"?a warning", true, false, false, false},
      {"'?quoted mark", false, false, true, false},
      {"|non-serious error", false, false, false, false},
      {"(style) bad casing", false, true, false, false},
      {"!unconditional", false, false, true, true},
      {"'!= is not !", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.template_text);
    Errutil::Report_Error(c.template_text, At("end"));
    const Erroutc::Message_Record& m = Erroutc::Message(Erroutc::Current_Message);
    EXPECT_EQ(c.warn, m.Warn);
    EXPECT_EQ(c.style, m.Style);
    EXPECT_EQ(c.serious, m.Serious);
    EXPECT_EQ(c.uncond, m.Uncond);
    Errutil::Reset_Messages();
  }
}

TEST_F(ErrutilTest, TextsAreCutAt590Characters) {
  // A 600-character template is recorded as its first 590 characters.
  Errutil::Report_Error(std::string(600, 'x'), At("project"));
  EXPECT_EQ(std::string(590, 'x'), Erroutc::Text_Of(Erroutc::Current_Message));
}

TEST_F(ErrutilTest, SameLineRuleDropsRepeatsOfTheLineBefore) {
  struct Report {
    std::string_view template_text, marker;
  };
  struct Case {
    std::string_view title;
    std::vector<Report> reports;
    std::vector<std::string> kept;
    int32_t errors, warnings;
  };
  const Case cases[] = {
      {"error then later error", {{"a", "for Source"}, {"b", "use (\"src"}}, {"a"}, 1, 0},
      {"later error first", {{"a", "use (\"src"}, {"b", "for Source"}}, {"b", "a"}, 2, 0},
      {"warning then error", {{"?w", "for Source"}, {"e", "use (\"src"}}, {"w", "e"}, 1, 1},
      {"error then warning", {{"e", "for Source"}, {"?w", "use (\"src"}}, {"e"}, 1, 0},
      {"warning then warning", {{"?w", "for Source"}, {"?v", "use (\"src"}}, {"w"}, 0, 1},
      {"style after warning", {{"?w", "for Source"}, {"(style) s", "use (\"src"}}, {"w"}, 0, 1},
      {"unconditional", {{"e", "for Source"}, {"!u", "use (\"src"}}, {"e", "u"}, 2, 0},
      {"other lines", {{"e", "for Source"}, {"f", "for Main"}, {"g", "P is"}}, {"g", "e", "f"}, 3, 0},
      {"continuation of a dropped warning",
       {{"e", "for Source"}, {"?w", "use (\"src"}, {"\\more", "use (\"src"}},
       {"e"}, 1, 0},
      {"continuation of a kept warning",
       {{"?w", "for Source"}, {"\\more", "for Source"}, {"e", "for Main"}},
       {"w", "more", "e"}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Errutil::Reset_Messages();
    for (const Report& r : c.reports) Errutil::Report_Error(r.template_text, At(r.marker));
    EXPECT_EQ(c.kept, Kept_Texts());
    EXPECT_EQ(c.errors, Err_Vars::Error_Count);
    EXPECT_EQ(c.warnings, Err_Vars::Warning_Count);
    // Errors_Were_Reported is expected to be true exactly when an error survived the same-line
    // rule.
    EXPECT_EQ(c.errors > 0, Erroutc::Errors_Were_Reported());
  }
}

TEST_F(ErrutilTest, MessagesOfALaterFileFollowEveryMessageOfAnEarlierOne) {
  // The second file is loaded after the root file, so all its messages come after every root
  // message whatever the report order.
  Sinput::File_Index second = Host_Test_Support::Load_With_Lines(
      Host_Test_Support::Write_Temp_File("q.vdx", "project Q is\nend Q;\n"));
  Errutil::Report_Error("in q", Sinput::First_Position_Of(second) + 8);
  Errutil::Report_Error("late in p", At("end P"));
  Errutil::Report_Error("early in p", At("P is"));
  EXPECT_EQ((std::vector<std::string>{"early in p", "late in p", "in q"}), Kept_Texts());
}

TEST_F(ErrutilTest, ChainIsOrderedByFileAndPositionWhateverTheReportOrder) {
  Sinput::File_Index second = Host_Test_Support::Load_With_Lines(
      Host_Test_Support::Write_Temp_File("q.vdx", "project Q is\nend Q;\n"));
  Sinput::Position q = Sinput::First_Position_Of(second);
  // Unconditional, so that no report is dropped as a repeat of its line.
  struct Report {
    std::string text;
    Sinput::Position flag;
  };
  // The two "for Source" reports share one position; every order reports p3 before p3b, and the
  // expected chain keeps them in report order.
  const Report in_order[] = {
      {"!p1", At("project")}, {"!p2", At("P is")},  {"!p3", At("for Source")}, {"!p3b", At("for Source")},
      {"!p4", At("Main")},    {"!p5", At("end P")}, {"!q1", q},                  {"!q2", q + 13},
  };
  const std::vector<std::vector<int>> orders = {
      {0, 1, 2, 3, 4, 5, 6, 7},  // in position order
      {7, 6, 5, 4, 2, 3, 1, 0},  // backwards
      {6, 0, 7, 1, 5, 2, 4, 3},  // back and forth across both files
      {4, 5, 2, 6, 7, 0, 3, 1},  // a later file, then earlier positions
  };
  std::vector<std::string> expected;
  // The expected texts drop the leading "!", which is a mark and not text.
  for (const Report& r : in_order) expected.push_back(r.text.substr(1));
  for (const std::vector<int>& order : orders) {
    SCOPED_TRACE(testing::PrintToString(order));
    Errutil::Reset_Messages();
    for (int i : order) Errutil::Report_Error(in_order[i].text, in_order[i].flag);
    EXPECT_EQ(expected, Kept_Texts());
  }
}

TEST_F(ErrutilTest, ReportsAtTokensFindTheirPositions) {
  // The string literal holds a doubled quote, so its end is found by skipping the whole "ab""c"
  // and not by the first closing quote.
  constexpr std::string_view text = "for X use \"ab\"\"c\" & Y;\n";
  Sinput::File_Index file = Host_Test_Support::Load_With_Lines(Host_Test_Support::Write_Temp_File("t.vdx", text));
  Sinput::Position first = Sinput::First_Position_Of(file);
  auto flag = [] { return Erroutc::Message(Erroutc::Current_Message).Sptr; };

  Tokens::Previous_Token = Tokens::Token_Kind::TOK_STRING_LITERAL;
  Tokens::Previous_Token_Position = first + Sinput::Position(text.find('"'));
  Tokens::Token_Position = first + Sinput::Position(text.find('&'));
  Errutil::Report_Error_After_Previous_Token("!after string");
  // After a string literal the flag goes just past its closing quote, onto the blank before "&".
  EXPECT_EQ(first + Sinput::Position(text.find(" &")), flag());

  Tokens::Previous_Token = Tokens::Token_Kind::TOK_IDENTIFIER;
  Tokens::Previous_Token_Position = first + Sinput::Position(text.find('Y'));
  Tokens::Token_Position = first + Sinput::Position(text.find(';'));
  Tokens::Current_Token = Tokens::Token_Kind::TOK_EOF;
  Errutil::Report_Error_At_Token("!at end of file");
  // At TOK_EOF the flag goes just after the previous token Y, which here is the position of ";".
  EXPECT_EQ(first + Sinput::Position(text.find(';')), flag());

  Tokens::Previous_Token = Tokens::Token_Kind::TOK_USE;
  Tokens::Previous_Token_Position = first + Sinput::Position(text.find("use"));
  Errutil::Report_Error_After_Previous_Token("!after use");
  // After a reserved word the flag goes just after its three letters, onto the blank before the
  // string.
  EXPECT_EQ(first + Sinput::Position(text.find(" \"ab")), flag());

  Tokens::Previous_Token = Tokens::Token_Kind::TOK_CHAR_LITERAL;
  Errutil::Report_Error_After_Previous_Token("!after character");
  // With the previous position left at "use", a character literal also gives the position three
  // characters on.
  EXPECT_EQ(first + Sinput::Position(text.find("use")) + 3, flag());
}

TEST_F(ErrutilTest, IgnoredReportsRecordNothingUntilTheNextStartUp) {
  Errutil::Set_Ignore_Errors(true);
  Errutil::Report_Error("ignored", At("project"));
  EXPECT_EQ(0, Erroutc::First_Message);
  EXPECT_EQ(0, Err_Vars::Error_Count);
  // Running SetUp again starts the host units up once more, which turns the ignore flag off, so
  // the next report counts.
  SetUp();
  Errutil::Report_Error("reported", At("project"));
  EXPECT_EQ(1, Err_Vars::Error_Count);
}

// ------------------------------------------------------------------ listing

TEST_F(ErrutilTest, OneLineFormGoesToStandardErrorWithTwoDigitColumns) {
  // The tab makes this column 9 in the listing though it is the second character of the line;
  // "Main" is column 13.
  Errutil::Report_Error("?unused", At("for Main"));  // after a tab: column 9
  Errutil::Report_Error("bad main", At("Main"));
  Errutil::Report_Error("unknown attribute", At("Source_Dirs"));
  Errutil::Report_Error("missing name", At("P is") + 1);
  Listing l = List(false);
  EXPECT_EQ("", l.out);
  // Standard output stays empty; the lines come out in chain order with "warning: " before the
  // warning's text.
  EXPECT_EQ(
      "p.vdx:1:10: missing name\n"
      "p.vdx:2:08: unknown attribute\n"
      "p.vdx:3:09: warning: unused\n"
      "p.vdx:3:13: bad main\n",
      l.err);
}

TEST_F(ErrutilTest, VerboseFormListsSourceLinesFlagsAndSummary) {
  // Reported later column first, so the same-line rule keeps both.
  Errutil::Report_Error("second", At("use (\"src"));
  Errutil::Report_Error("first", At("for Source"));
  Errutil::Report_Error("?third", At("Main"));
  Listing l = List(true);
  EXPECT_EQ("\n"
            "==============Error messages for project file: " + root_path + "\n"
            "     2.    for Source_Dirs use (\"src\");\n" +
                Blanks(8) + "   1" + Blanks(15) + "2\n"
                "        >>> first\n"
                "        >>> second\n"
                "\n"
                "     3. \tfor Main use (\"m\");\n" +
                Blanks(8) + "\t    |\n"
                "        >>> warning: third\n"
                "\n",
            l.out);
  EXPECT_EQ(" 4 lines: 2 errors, 1 warning\n", l.err);
}

TEST_F(ErrutilTest, VerboseFormGivesEachFileItsHeader) {
  std::string q_path = Host_Test_Support::Write_Temp_File("q.vdx", "project Q is\nend Q;\n");
  Sinput::File_Index second = Host_Test_Support::Load_With_Lines(q_path);
  Errutil::Report_Error("in q", Sinput::First_Position_Of(second) + 13);
  Errutil::Report_Error("in p", At("end P"));
  Listing l = List(true);
  EXPECT_EQ("\n"
            "==============Error messages for project file: " + root_path + "\n"
            "     4. end P;\n"
            "        |\n"
            "        >>> in p\n"
            "\n"
            "==============Error messages for project file: " + q_path + "\n"
            "     2. end Q;\n"
            "        |\n"
            "        >>> in q\n"
            "\n",
            l.out);
  EXPECT_EQ(" 4 lines: 2 errors\n", l.err);
  // The one-line form prints the same two messages with file names only, not the full paths shown
  // in the headers.
  EXPECT_EQ("p.vdx:4:01: in p\nq.vdx:2:01: in q\n", List(false).err);
}

TEST_F(ErrutilTest, WholeSourceFormListsTheRootLinesWithMessagesThenOtherFiles) {
  std::string q_path = Host_Test_Support::Write_Temp_File("q.vdx", "project Q is\nend Q;\n");
  Sinput::File_Index second = Host_Test_Support::Load_With_Lines(q_path);
  Errutil::Report_Error("in q", Sinput::First_Position_Of(second) + 13);
  Errutil::Report_Error("e", At("end P"));
  Errutil::Report_Error("?w", At("for Main"));
  Options::Settings.List_Main_Source = true;
  Listing l = List(false);
  EXPECT_EQ("\n"
            "==============Error messages for project file: " + root_path + "\n"
            "     3. \tfor Main use (\"m\");\n" +
                Blanks(8) + "\t|\n"
                "        >>> warning: w\n"
                "\n"
                "     4. end P;\n"
                "        |\n"
                "        >>> e\n"
                "\n"
                "\n"
                "==============Error messages for project file: " + q_path + "\n"
                "     2. end Q;\n"
                "        |\n"
                "        >>> in q\n"
                "\n",
            l.out);
  EXPECT_EQ(" 4 lines: 2 errors, 1 warning\n", l.err);
}

TEST_F(ErrutilTest, TenthAndLaterFlagsOfALineAreBars) {
  // Reported right to left so that none repeats the one before it.
  for (int col = 12; col >= 1; col--) Errutil::Report_Error("e", At("project") + col - 1);
  Listing l = List(true);
  EXPECT_NE(std::string::npos, l.out.find("\n" + Blanks(8) + "123456789|||\n")) << l.out;
}

TEST_F(ErrutilTest, SummaryWordingAndStream) {
  struct Case {
    std::string_view title;
    std::vector<std::string_view> templates;  // each on its own line
    std::string_view summary;
  };
  const Case cases[] = {
      {"one error", {"e"}, " 4 lines: 1 error\n"},
      {"one warning", {"?w"}, " 4 lines: No errors, 1 warning\n"},
      {"several", {"e", "f", "?w", "?v"}, " 4 lines: 2 errors, 2 warnings\n"},
  };
  // One marker per template puts each message on its own line, so none is dropped and every one
  // counts.
  constexpr std::string_view markers[] = {"project", "for Source", "for Main", "end P"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Errutil::Reset_Messages();
    for (size_t i = 0; i < c.templates.size(); i++) Errutil::Report_Error(c.templates[i], At(markers[i]));
    Listing l = List(true);
    EXPECT_EQ(c.summary, l.err);
    // Standard output ends with the blank line after the last group and the blank line written
    // before the summary.
    EXPECT_TRUE(l.out.ends_with("\n\n")) << l.out;
  }
}

TEST_F(ErrutilTest, SummaryWithoutMessagesStaysOnStandardOutput) {
  Sinput::Root_File = Host_Test_Support::Load_With_Lines(Host_Test_Support::Write_Temp_File("one.vdx", "project O is end O;"));
  Listing l = List(true);
  // A one-line root file gives the singular "line"; with nothing reported the summary stays on
  // standard output and the one-line form prints nothing at all.
  EXPECT_EQ(" 1 line: No errors\n", l.out);
  EXPECT_EQ("", l.err);
  EXPECT_EQ("", List(false).err);

  Sinput::Root_File = 0;  // nothing loaded: no lines to count
  // Root_File 0 counts as no lines rather than reading a file.
  EXPECT_EQ(" 0 lines: No errors\n", List(true).out);
}

TEST_F(ErrutilTest, DuplicatesAreRemovedWhenListed) {
  Errutil::Report_Error("!dup", At("end P"));
  Errutil::Report_Error("!dup", At("end P"));
  // Both unconditional copies count until the listing removes one.
  EXPECT_EQ(2, Err_Vars::Error_Count);
  Listing l = List(false);
  EXPECT_EQ("p.vdx:4:01: dup\n", l.err);
  EXPECT_EQ(1, Err_Vars::Error_Count);
  // Message ids start at 1 in report order; the earlier copy is the one marked Deleted.
  EXPECT_TRUE(Erroutc::Message(1).Deleted);  // the earlier one goes
  EXPECT_FALSE(Erroutc::Message(2).Deleted);
}

TEST_F(ErrutilTest, DuplicateWithMoreContinuationsIsKept) {
  Errutil::Report_Error("!dup", At("end P"));
  Errutil::Report_Error("\\because", At("end P"));
  Errutil::Report_Error("!dup", At("end P"));
  Listing l = List(false);
  // Here the copy without a continuation is dropped, and the message with its continuation stays;
  // the count of 2 is that message plus its continuation.
  EXPECT_EQ("p.vdx:4:01: dup\np.vdx:4:01: because\n", l.err);
  EXPECT_EQ(2, Err_Vars::Error_Count);
  EXPECT_TRUE(Erroutc::Message(3).Deleted);
}

TEST_F(ErrutilTest, MessageWithoutPositionIsListedWithoutLocation) {
  Errutil::Report_Error("no place", Sinput::No_Position);
  Errutil::Report_Error("!also no place", Sinput::No_Position);
  Errutil::Report_Error("e", At("end P"));
  // Messages without a position come first in the chain and print "<no location>" instead of file,
  // line and column.
  EXPECT_EQ("<no location>: no place\n<no location>: also no place\np.vdx:4:01: e\n", List(false).err);
  Listing l = List(true);
  // The -v form gives them only the leading blank line: no header and no source line until the
  // first positioned message.
  EXPECT_EQ("\n        >>> no place\n        >>> also no place\n\n"
            "==============Error messages for project file: " + root_path + "\n"
            "     4. end P;\n        |\n        >>> e\n\n",
            l.out);
}

TEST_F(ErrutilTest, ErrorLimitLineOnlyAtTheExactCount) {
  Options::Settings.Error_Limit = 2;
  constexpr std::string_view limit_line = "fatal error: maximum errors reached\n";
  Errutil::Report_Error("e", At("project"));
  // With a limit of 2, one message prints no limit line; an error and a warning together make two
  // and print it; a third message passes the limit and the line is gone again.
  EXPECT_EQ("p.vdx:1:01: e\n", List(false).err);
  Errutil::Report_Error("?w", At("end P"));
  EXPECT_EQ("p.vdx:1:01: e\np.vdx:4:01: warning: w\n" + std::string(limit_line), List(false).err);
  Errutil::Report_Error("f", At("Main"));
  EXPECT_EQ(std::string::npos, List(false).err.find(limit_line));
}

}  // namespace
