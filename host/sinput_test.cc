/*
 * Checks the source buffers through their public calls, with real files written to a scratch
 * directory, one unit reset per test. Each test loads files, then compares positions, line and
 * column answers, line counts, text characters and position texts with values worked out by hand
 * from the file's bytes. Positions are found with find on the written text, which matches because
 * the first loaded file starts at position 0.
 */
#include "sinput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "host_test_support.h"
#include "namet.h"
#include "types.h"

namespace {

using Host_Test_Support::Load_With_Lines;
using Host_Test_Support::Write_Temp_File;

// The tests can expect the first loaded file to get index 1 because the host units are started up
// afresh before each one.
class SinputTest : public testing::Test {
 protected:
  void SetUp() override {
    // Skips the test when no scratch directory is available to write source files into.
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    Host_Test_Support::Start_Up_Host_Units();
  }
};

std::string Name_Text(Namet::Name_Ref name) { return Namet::Text_Of(name); }

TEST_F(SinputTest, FilesTakeConsecutiveRangesEndingInTheEndOfFileCharacter) {
  std::string first = Write_Temp_File("dir/first.vdx", std::string(100, 'a'));
  std::string second = Write_Temp_File("second.vdx", "0123456789");
  // The first file takes positions 0 to 99 and its end-of-file character 100, so the second starts
  // at 101, ends its digits at 110 and has its end-of-file character at 111.
  EXPECT_EQ(1, Sinput::Load_Source(first));
  EXPECT_EQ(2, Sinput::Load_Source(second));

  EXPECT_EQ(0, Sinput::First_Position_Of(1));
  EXPECT_EQ(100, Sinput::Last_Position_Of(1));
  EXPECT_EQ(101, Sinput::First_Position_Of(2));
  EXPECT_EQ(111, Sinput::Last_Position_Of(2));
  Sinput::Source_Text text = Sinput::Text_Of(2);
  EXPECT_EQ('0', text[101]);
  EXPECT_EQ('9', text[110]);
  EXPECT_EQ(Sinput::End_Of_File_Char, text[111]);
  EXPECT_EQ(Sinput::End_Of_File_Char, Sinput::Text_Of(1)[100]);

  // The message and listing names drop the directory part of the loaded path, while both paths
  // keep it whole.
  EXPECT_EQ("first.vdx", Name_Text(Sinput::Message_Name_Of(1)));
  EXPECT_EQ("first.vdx", Name_Text(Sinput::Listing_Name_Of(1)));
  EXPECT_EQ(first, Name_Text(Sinput::Listing_Path_Of(1)));
  EXPECT_EQ(first, Name_Text(Sinput::Message_Path_Of(1)));
  // Load_Source alone records no line starts beyond the first, so the count is 1.
  EXPECT_EQ(1, Sinput::Line_Count_Of(1));
}

TEST_F(SinputTest, TextsThatWouldPassThePositionRangeAreRefused) {
  // A sparse file of 2**31 bytes: its end-of-file position would not fit.
  std::string path = Write_Temp_File("huge.vdx", "");
  // A text of 2**31 characters plus its end-of-file character would need position 2**31, one past
  // the largest int32_t. The file is sparse, and it is cut back to empty afterwards.
  ASSERT_EQ(0, ::truncate(path.c_str(), int64_t(1) << 31));
  EXPECT_EQ(0, Sinput::Load_Source(path));
  EXPECT_EQ(0, Sinput::Last_File());
  ASSERT_EQ(0, ::truncate(path.c_str(), 0));
}

TEST_F(SinputTest, EmptyFileHoldsOnlyTheEndOfFileCharacter) {
  Sinput::File_Index file = Sinput::Load_Source(Write_Temp_File("empty.vdx", ""));
  ASSERT_EQ(1, file);
  EXPECT_EQ(Sinput::First_Position_Of(file), Sinput::Last_Position_Of(file));
  EXPECT_EQ(Sinput::End_Of_File_Char, Sinput::Text_Of(file)[0]);
  EXPECT_EQ(1, Sinput::Line_Count_Of(file));
}

TEST_F(SinputTest, UnloadablePathsGiveNoFileAndLeaveTheTableAlone) {
  Sinput::Load_Source(Write_Temp_File("ok.vdx", "x"));
  const std::string missing = Host_Test_Support::Temp_Directory() + "/missing.vdx";
  // The missing path is tried twice, so a failed load must leave nothing that changes a second
  // try. The directory is refused as not a regular file.
  const std::string cases[] = {"", missing, missing, Host_Test_Support::Temp_Directory()};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(0, Sinput::Load_Source(path));
    EXPECT_EQ(1, Sinput::Last_File());
  }
  // The next file still follows the first one directly.
  EXPECT_EQ(2, Sinput::Load_Source(Write_Temp_File("next.vdx", "y")));
  // The file holding "x" used positions 0 and 1, so the next free position is 2.
  EXPECT_EQ(2, Sinput::First_Position_Of(2));
}

// Every line-end form, tabs, and a form feed that ends no line.
constexpr std::string_view Mixed_Text =
    "ab\tc\r\n"       // line 1, CR LF
    "\tx\n\r"         // line 2, LF CR
    "12345678\tz\r"   // line 3, CR
    "y\fw\n"          // line 4, LF
    "end\r\n";        // line 5, final CR LF adds no line

TEST_F(SinputTest, PositionsGiveLineAndColumnWithTabsAndEveryLineEnd) {
  Sinput::File_Index file = Load_With_Lines(Write_Temp_File("mixed.vdx", Mixed_Text));
  ASSERT_EQ(1, file);
  EXPECT_EQ(5, Sinput::Line_Count_Of(file));

  struct Case {
    std::string_view marker;  // the text that starts at the position
    int32_t line, column;
  };
  // A tab moves to the next column of the form 8k+1. In "ab\tc" the tab is at column 3 and c at 9.
  // In "12345678\tz" the tab is at 9 and z at 17. The form feed takes one column, so w is at 3.
  constexpr Case cases[] = {
      {"ab\t", 1, 1}, {"\tc", 1, 3}, {"c\r", 1, 9}, {"\tx", 2, 1}, {"x\n", 2, 9},
      {"12345678", 3, 1}, {"\tz", 3, 9}, {"z\r", 3, 17}, {"y\f", 4, 1}, {"w\n", 4, 3},
      {"end", 5, 1}, {"d\r", 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    Sinput::Position p = Sinput::Position(Mixed_Text.find(c.marker));
    EXPECT_EQ(c.line, Sinput::Line_Of_Position(p));
    EXPECT_EQ(c.column, Sinput::Column_Of_Position(p));
  }
  EXPECT_EQ(Sinput::Position(Mixed_Text.find("12345678")), Sinput::Line_Start_Of_Line(3, file));
  // The form feed ends no line, so w still belongs to the line that starts at y.
  EXPECT_EQ(Sinput::Position(Mixed_Text.find("y\f")),
            Sinput::Line_Start_Of_Position(Sinput::Position(Mixed_Text.find("w\n"))));
}

TEST_F(SinputTest, ScanningLineEndsAgainAddsNoLines) {
  std::string path = Write_Temp_File("twice.vdx", "a\nb\nc\n");
  Sinput::File_Index file = Load_With_Lines(path);
  Sinput::Position p = Sinput::First_Position_Of(file);
  // The loop reads Current_Text, so the file must already be the current one. The third LF leads
  // to the end-of-file position, which adds no line.
  for (Sinput::Position q = p; q < Sinput::Last_Position_Of(file); q++) {
    if (Sinput::Current_Text[q] == '\n') {
      EXPECT_TRUE(Sinput::Skip_Line_Terminator(q).Physical);
    }
  }
  EXPECT_EQ(3, Sinput::Line_Count_Of(file));
}

TEST_F(SinputTest, VerticalTabAndFormFeedAreNotPhysicalLineEnds) {
  Sinput::File_Index file = Sinput::Load_Source(Write_Temp_File("vt.vdx", "a\vb\fc"));
  // Load_Source does not make the file current, so the test sets both the file and its text before
  // skipping terminators.
  Sinput::Current_File = file;
  Sinput::Current_Text = Sinput::Text_Of(file);
  for (Sinput::Position p : {1, 3}) {
    Sinput::Skipped_Terminator r = Sinput::Skip_Line_Terminator(p);
    EXPECT_FALSE(r.Physical);
    EXPECT_EQ(p + 1, r.New_Position);
  }
  EXPECT_EQ(1, Sinput::Line_Count_Of(file));
}

TEST_F(SinputTest, PositionsBeyondTheFirstBlocksAreFoundInEveryFile) {
  // 5000 lines of 9 characters: the line table grows past its first 500
  // entries and the files pass several 4096-position blocks.
  std::string big;
  for (int i = 0; i < 5000; i++) big += "12345678\n";
  Sinput::File_Index first = Load_With_Lines(Write_Temp_File("big.vdx", big));
  Sinput::File_Index second = Load_With_Lines(Write_Temp_File("small.vdx", "x\n\ty"));
  ASSERT_EQ(2, second);
  EXPECT_EQ(5000, Sinput::Line_Count_Of(first));
  Sinput::Position y = Sinput::First_Position_Of(second) + 3;
  for (int round = 0; round < 2; round++) {  // alternate so the cache changes file
    EXPECT_EQ(first, Sinput::File_Of_Position(4999 * 9 + 4));
    EXPECT_EQ(5000, Sinput::Line_Of_Position(4999 * 9 + 4));
    EXPECT_EQ(5, Sinput::Column_Of_Position(4999 * 9 + 4));
    EXPECT_EQ(second, Sinput::File_Of_Position(y));
    EXPECT_EQ(2, Sinput::Line_Of_Position(y));
    EXPECT_EQ(9, Sinput::Column_Of_Position(y));
  }
  EXPECT_EQ(first, Sinput::File_Of_Position(4096));
  EXPECT_EQ(456, Sinput::Line_Of_Position(4096));
}

// Texts and line tables share storage blocks: filling several blocks, and
// one text larger than a block, must leave every file's text and lines as
// loaded, run after run.
TEST_F(SinputTest, ManyFilesKeepTheirTextsAndLines) {
  std::vector<std::string> texts;
  for (int i = 0; i < 300; i++) {
    std::string line = std::to_string(i) + std::string(40, char('a' + i % 26)) + "\n";
    std::string text;
    for (int n = 0; n < 200; n++) text += line;
    texts.push_back(text);
  }
  // The 3 MiB text sits in the middle of the list, at index 150, and has two lines with no final
  // line end.
  texts.insert(texts.begin() + 150, std::string(3 << 20, 'z') + "\nend");
  std::vector<std::string> paths;
  for (size_t i = 0; i < texts.size(); i++) {
    paths.push_back(Write_Temp_File("many/f" + std::to_string(i) + ".vdx", texts[i]));
  }
  for (int run = 0; run < 2; run++) {
    SCOPED_TRACE(run);
    // Each run starts from Initialize, so the second run checks that texts and lines come out the
    // same after the storage of a first run was reset.
    Sinput::Initialize();
    for (const std::string& path : paths) ASSERT_NE(0, Load_With_Lines(path));
    for (size_t i = 0; i < texts.size(); i++) {
      const Sinput::File_Index file = Sinput::File_Index(i + 1);
      const Sinput::Position first = Sinput::First_Position_Of(file);
      const Sinput::Source_Text text = Sinput::Text_Of(file);
      ASSERT_EQ(first, text.First);
      ASSERT_EQ(texts[i], std::string(text.Chars, texts[i].size())) << paths[i];
      // Here last is the last real character, just before the end-of-file character. last - 1 lies
      // on the final line both for the files ending in a newline and for the file ending in "end".
      const Sinput::Position last = Sinput::Last_Position_Of(file) - 1;
      EXPECT_EQ(i == 150 ? 2 : 200, Sinput::Line_Count_Of(file));
      EXPECT_EQ(Sinput::Line_Count_Of(file), Sinput::Line_Of_Position(last - 1));
    }
  }
}

TEST_F(SinputTest, PositionsBelowOneAreOnLineOneColumnOne) {
  Load_With_Lines(Write_Temp_File("low.vdx", "\tab\n"));
  for (Sinput::Position p : {0, -1, -4}) {
    EXPECT_EQ(1, Sinput::Line_Of_Position(p));
    EXPECT_EQ(1, Sinput::Column_Of_Position(p));
  }
}

TEST_F(SinputTest, InternalErrorsNameTheirCheck) {
  Load_With_Lines(Write_Temp_File("errs.vdx", "ab\n"));
  try {
    // The file holds "ab\n" at positions 0 to 3, so 500 lies past every loaded file. The message
    // is the fixed tag of the check that failed.
    Sinput::File_Of_Position(500);
    FAIL() << "no error raised";
  } catch (const Types::Internal_Error& e) {
    EXPECT_EQ("sinput:397", e.Message);
  }
  try {
    // Position 0 holds 'a', which is not a line terminator.
    Sinput::Skip_Line_Terminator(0);
    FAIL() << "no error raised";
  } catch (const Types::Internal_Error& e) {
    EXPECT_EQ("sinput:668", e.Message);
  }
}

TEST_F(SinputTest, PreviousLineStartStepsOverOneLineBreak) {
  constexpr std::string_view text = "one\r\ntwo\n\nfour";
  Load_With_Lines(Write_Temp_File("prev.vdx", text));
  // In "one\r\ntwo\n\nfour", "two" is at 5, the empty line at 9 and "four" at 10. The CR LF at 3
  // and 4 is passed as one break, so 5 goes back to 0. The empty line makes 10 go back to 9.
  EXPECT_EQ(0, Sinput::Previous_Line_Start(Sinput::Position(text.find("two"))));
  EXPECT_EQ(Sinput::Position(text.find("two")), Sinput::Previous_Line_Start(Sinput::Position(text.find("\nfour"))));
  EXPECT_EQ(Sinput::Position(text.find("\nfour")), Sinput::Previous_Line_Start(Sinput::Position(text.find("four"))));
}

// The position text always ends in a NUL inside the name buffer: a text
// that fills the buffer gives up its last character to it.
TEST_F(SinputTest, PositionTextKeepsItsNulInsideTheBuffer) {
  Sinput::File_Index file = Load_With_Lines(Write_Temp_File("long.vdx", "x\n"));
  ASSERT_NE(0, file);
  const int32_t full = Namet::Max_Work_Length;
  struct Case {
    int32_t name_length;
    std::string_view ending;  // the text's last characters
    int32_t text_length;
  };
  // With name length n, the text is n 'a's, ':' and "1", so its length is n + 2. Length full - 3
  // gives full - 1, which fits. Length full - 2 would give full, so the text is cut to full - 1
  // and ends in ':'. Length full is cut to full - 1 as well.
  const Case Cases[] = {
      {10, "a:1", 12},
      {full - 3, "a:1", full - 1},
      {full - 2, "a:", full - 1},  // "name:1" would fill the buffer
      {full, "aa", full - 1},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name_length);
    // Emptying the buffer first makes Lookup_Or_Enter enter exactly the 'a' text as the name.
    Namet::Work_Length = 0;
    Namet::Append_Text(std::string(size_t(c.name_length), 'a'));
    Sinput::Register_Line_Map(Namet::Lookup_Or_Enter(), Namet::Lookup_Or_Enter(), 1, 1);
    Sinput::Build_Position_Text(Sinput::First_Position_Of(file));
    ASSERT_EQ(c.text_length, Namet::Work_Length);
    // The text starts at Work_Buffer[1], so its NUL sits at Work_Length + 1.
    const std::string_view text(&Namet::Work_Buffer[1], size_t(Namet::Work_Length));
    EXPECT_TRUE(text.ends_with(c.ending)) << text.substr(text.size() - 5);
    EXPECT_EQ('\0', Namet::Work_Buffer[Namet::Work_Length + 1]);
  }
}

}  // namespace
