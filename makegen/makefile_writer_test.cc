/*
 * Exercises Makefile_Writer through whole Makefiles in a scratch directory: lines are appended and
 * closed, Finish_Makefile puts the file in place, and File_Text and Directory_Listing show what
 * reached the disk. The tests cover dropping back to a mark, omitting complete lines, the
 * trailing-backslash rule, growth of the line array and of line buffers, and removal of the run's
 * Makefiles. Death tests run each misuse or failing name in a child that must exit with code 4 and
 * a vdx2make message, then check that no temporary file and no partial Makefile remain.
 */
#include "makefile_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "makegen_test_support.h"

namespace {

using Makegen_Test_Support::Directory_Listing;
using Makegen_Test_Support::File_Text;
namespace MW = Makefile_Writer;

class MakefileWriter : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(dir);
    Makegen_Test_Support::Start_Up_Generator();
  }
  // Deletes the Makefiles the test finished and empties the run's list; a Makefile still open is
  // only taken off the list, since nothing of it is on disk.
  void TearDown() override { MW::Remove_Created_Makefiles(); }

  // One complete line per call, so line numbers in the tests count these calls.
  void Line(std::string_view text) {
    MW::Append_Text(text);
    MW::Close_Line();
  }

  Makegen_Test_Support::Scratch_Directory dir;
};

TEST_F(MakefileWriter, WritesLinesWhenFinishedAndNamesTheFileInFull) {
  // Open_Makefile checks the directory part dir/./sub/..// with access, which the system resolves
  // through sub, so sub must exist; the name returned is the lexical normal form.
  std::filesystem::create_directory(dir / "sub");
  MW::Open_Makefile(dir.Path + "/./sub/..//Makefile.demo");
  EXPECT_EQ(dir / "Makefile.demo", MW::Makefile_Name());
  MW::Append_Text("first");
  MW::Append_Text("");
  MW::Append_Text(" line");
  MW::Close_Line();
  // A close with nothing appended gives the empty second line; the empty append before it added
  // nothing.
  MW::Close_Line();
  Line("third");
  // The lines stay in memory until the Makefile is finished.
  EXPECT_EQ("<missing>", File_Text(dir / "Makefile.demo"));
  MW::Finish_Makefile();
  EXPECT_EQ("first line\n\nthird\n", File_Text(dir / "Makefile.demo"));
  // Nothing but the Makefile is left in its directory.
  EXPECT_EQ("Makefile.demo\nsub\n", Directory_Listing(dir.Path));
}

TEST_F(MakefileWriter, RelativeNameIsMadeAbsolute) {
  std::string here = std::filesystem::current_path().string();
  // The relative name is taken against this working directory, which is put back before the check
  // so that later tests run where they began.
  std::filesystem::current_path(dir.Path);
  MW::Open_Makefile("Makefile.rel");
  std::string full = MW::Makefile_Name();
  MW::Finish_Makefile();
  std::filesystem::current_path(here);
  EXPECT_EQ(std::filesystem::canonical(dir.Path).string() + "/Makefile.rel", full);
}

TEST_F(MakefileWriter, ReplacesAnExistingFileAndStartsEachMakefileAfresh) {
  // The old content is longer than the new; a result of exactly two\n shows the file is replaced
  // rather than overwritten in place.
  std::ofstream(dir / "Makefile.a") << "old content that is longer\n";
  MW::Open_Makefile(dir / "Makefile.a");
  Line("one");
  MW::Omit_Line(1);
  Line("two");
  MW::Finish_Makefile();
  MW::Open_Makefile(dir / "Makefile.b");
  // Line 1 is current again, empty and no longer omitted.
  EXPECT_EQ(1, MW::Current_Position());
  Line("three");
  MW::Finish_Makefile();
  EXPECT_EQ("two\n", File_Text(dir / "Makefile.a"));
  EXPECT_EQ("three\n", File_Text(dir / "Makefile.b"));
}

TEST_F(MakefileWriter, DropAndOmitTakeBackLines) {
  MW::Open_Makefile(dir / "Makefile.x");
  Line("kept 1");
  MW::Line_Position mark = MW::Current_Position();
  // After one line the mark is 2, the position of the empty current line.
  EXPECT_EQ(2, mark);
  Line("dropped a");
  Line("dropped b");
  Line("dropped c");
  MW::Drop_Lines_From(mark);
  EXPECT_EQ(mark, MW::Current_Position());
  // Dropping back to the current position changes nothing.
  MW::Drop_Lines_From(MW::Current_Position());
  Line("kept 2");
  Line("omitted");
  Line("kept 3");
  MW::Omit_Line(3);
  MW::Finish_Makefile();
  EXPECT_EQ("kept 1\nkept 2\nkept 3\n", File_Text(dir / "Makefile.x"));
}

TEST_F(MakefileWriter, LineMadeCurrentAgainByADropIsWrittenEvenIfOmittedBefore) {
  MW::Open_Makefile(dir / "Makefile.x");
  MW::Line_Position mark = MW::Current_Position();
  Line("first try");
  MW::Omit_Line(mark);
  // Drop_Lines_From clears the Omitted flag of the line it makes current, so second try, written
  // at the same position, is kept.
  MW::Drop_Lines_From(mark);
  Line("second try");
  MW::Finish_Makefile();
  EXPECT_EQ("second try\n", File_Text(dir / "Makefile.x"));
}

TEST_F(MakefileWriter, DropsOneTrailingBackslashPerLine) {
  struct Case {
    std::string_view in_memory, in_file;
  };
  // Only one backslash is dropped: two leave one, a lone backslash leaves an empty line, and a
  // backslash that is not last stays.
  constexpr Case Cases[] = {
      {"a\\", "a"}, {"a\\\\", "a\\"}, {"\\", ""}, {"\\a", "\\a"}, {"x \\ y", "x \\ y"}};
  MW::Open_Makefile(dir / "Makefile.bs");
  std::string expected;
  for (const Case& c : Cases) {
    Line(c.in_memory);
    expected += std::string(c.in_file) + "\n";
  }
  MW::Finish_Makefile();
  EXPECT_EQ(expected, File_Text(dir / "Makefile.bs"));
}

TEST_F(MakefileWriter, GrowsPastTheFirstLinesAndLineBuffers) {
  // Two Makefiles: the second reuses the grown lines, shorter this time.
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    MW::Open_Makefile(dir / "Makefile.big");
    std::string expected;
    // Round 0 writes 450 lines, past the 100 initial entries, so the array doubles to 200, 400 and
    // 800. Round 1 writes 250 lines into the grown array, where each line's length is reset but
    // its larger buffer is kept.
    for (int i = 1; i <= 450 - 200 * round; i++) {
      std::string text = "line " + std::to_string(i) + " ";
      // Some lines in several appends, one of them past twice the buffer.
      if (i % 7 == 0) text += std::string(size_t(i % 300 + 120), char('a' + i % 26));
      // Every eleventh line arrives in two appends, split after its first three characters.
      if (i % 11 == 0) {
        MW::Append_Text(text.substr(0, 3));
        MW::Append_Text(text.substr(3));
      } else {
        MW::Append_Text(text);
      }
      MW::Close_Line();
      expected += text + "\n";
    }
    MW::Finish_Makefile();
    EXPECT_EQ(expected, File_Text(dir / "Makefile.big"));
  }
}

TEST_F(MakefileWriter, RemovesEveryMakefileOfTheRun) {
  // With nothing created it does nothing.
  MW::Remove_Created_Makefiles();
  // Makefile.open exists from before; the run opens it last and never finishes it.
  std::ofstream(dir / "Makefile.open") << "from an earlier run\n";
  MW::Open_Makefile(dir / "Makefile.one");
  Line("1");
  MW::Finish_Makefile();
  MW::Open_Makefile(dir / "Makefile.two");
  MW::Finish_Makefile();
  MW::Open_Makefile(dir / "Makefile.open");
  Line("not finished");
  // Makefile.one and Makefile.two are unlinked, Makefile.two even though it holds no lines; the
  // still-open Makefile.open is only taken off the list.
  MW::Remove_Created_Makefiles();
  // The unfinished Makefile never replaced the earlier file of its name.
  EXPECT_EQ("Makefile.open\n", Directory_Listing(dir.Path));
  EXPECT_EQ("from an earlier run\n", File_Text(dir / "Makefile.open"));
  // The list is empty afterwards: a later call removes nothing.
  MW::Open_Makefile(dir / "Makefile.three");
  MW::Finish_Makefile();
  MW::Remove_Created_Makefiles();
  // Makefile.open, though opened in this run, survives this second call, since the first call
  // cleared the list.
  EXPECT_EQ("Makefile.open\n", Directory_Listing(dir.Path));
}

using MakefileWriterDeathTest = MakefileWriter;

TEST_F(MakefileWriterDeathTest, MisuseStopsWithItsMessage) {
  struct Case {
    const char* what;
    void (*misuse)();
    const char* message;
  };
  const Case Cases[] = {
      {"finish",
       [] {
         // The pending text follows the message after an opening quote.
         MW::Append_Text("pending");
         MW::Finish_Makefile();
       },
       "vdx2make: INTERNAL ERROR: flushing before end of line: \"pending\n"},
      {"mark",
       [] {
         MW::Append_Text("x y");
         MW::Current_Position();
       },
       "vdx2make: INTERNAL ERROR: marking before end of line: \"x y\n"},
      {"drop pending",
       [] {
         MW::Append_Text("z");
         MW::Drop_Lines_From(1);
       },
       "vdx2make: INTERNAL ERROR: releasing before end of line: \"z\n"},
      {"drop ahead",
       [] {
         MW::Close_Line();
         MW::Drop_Lines_From(3);
       },
       "vdx2make: INTERNAL ERROR: releasing ahead of current position\n"},
      {"omit current",
       [] {
         MW::Close_Line();
         MW::Omit_Line(2);
       },
       "vdx2make: INTERNAL ERROR: suppressing ahead of current position\n"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.what);
    // The block runs in a child process, so the writer's state in the test process is unchanged
    // and every case opens Makefile.m afresh; the message is matched in the child's standard
    // error.
    EXPECT_EXIT(
        {
          MW::Open_Makefile(dir / "Makefile.m");
          c.misuse();
        },
        testing::ExitedWithCode(4), testing::HasSubstr(c.message));
    // The stop took the temporary file with it.
    EXPECT_EQ("", Directory_Listing(dir.Path));
  }
}

TEST_F(MakefileWriterDeathTest, MakefileThatCannotBeCreatedStops) {
  // The directory does not exist, so Open_Makefile stops before anything is written; the listing
  // shows that the stop leaves Makefile.before in place.
  std::string name = dir / "no/such/dir/Makefile.p";
  EXPECT_EXIT(
      {
        MW::Open_Makefile(dir / "Makefile.before");
        MW::Finish_Makefile();
        MW::Open_Makefile(name);
      },
      testing::ExitedWithCode(4), testing::HasSubstr("vdx2make: cannot create \"" + name + "\"\n"));
  // The Makefile written before stays.
  EXPECT_EQ("Makefile.before\n", Directory_Listing(dir.Path));
}

TEST_F(MakefileWriterDeathTest, CannotCreateWritesTheSystemMessageOnStandardOutput) {
  // access on the missing directory fails, and its system message is written on standard output
  // before the stop's own line.
  std::string name = dir / "missing/Makefile.p";
  EXPECT_EXIT(
      {
        // Standard output joins standard error so the matcher sees both, in
        // the order they were written.
        dup2(2, 1);
        MW::Open_Makefile(name);
      },
      testing::ExitedWithCode(4),
      testing::HasSubstr("No such file or directory\nvdx2make: cannot create \"" + name + "\"\n"));
}

TEST_F(MakefileWriterDeathTest, DirectoryOfTheMakefilesNameCannotBeCreated) {
  // The name is a directory whose parent takes new files, so Open_Makefile lets it pass; only the
  // rename in Finish_Makefile fails, with "Is a directory".
  std::filesystem::create_directories(dir / "Makefile.d/inner");
  std::string name = dir / "Makefile.d";
  EXPECT_EXIT(
      {
        dup2(2, 1);
        MW::Open_Makefile(name);
        MW::Finish_Makefile();
      },
      testing::ExitedWithCode(4),
      testing::HasSubstr("Is a directory\nvdx2make: cannot create \"" + name + "\"\n"));
  // The directory stays, and no temporary file is left beside it.
  EXPECT_EQ("Makefile.d\n", Directory_Listing(dir.Path));
}

TEST_F(MakefileWriterDeathTest, ControlCharacterInALineStopsAndWritesNothing) {
  struct Case {
    std::string_view text, message;
  };
  constexpr Case Cases[] = {
      {std::string_view("a\nb"), "line 3 would hold a line feed"},
      {std::string_view("a\r"), "line 3 would hold a carriage return"},
      {std::string_view("\0", 1), "line 3 would hold a NUL character"},
      // The trailing backslash is dropped before the line is looked at.
      {std::string_view("x\n\\"), "line 3 would hold a line feed"},
      // The tab of a command line passes; no other control character does.
      {std::string_view("\tdir/a\x01" "b"), "line 3 would hold a control character [\"01\"]"},
      {std::string_view("x\x1b[1m"), "line 3 would hold a control character [\"1B\"]"},
      {std::string_view("\v\f"), "line 3 would hold a control character [\"0B\"]"},
      {std::string_view("x\x7f"), "line 3 would hold a control character [\"7F\"]"},
      // Runs of tabs and of characters from 128 up hold none; a control
      // character further on in a long line is still found.
      {std::string_view("0123456789abcdef\x1f" "gh"), "line 3 would hold a control character [\"1F\"]"},
      {std::string_view("\t\t\t\t\t\t\t\t\xe9\xf1\x85\xff\x80\xa0\xfe\x7e" "abcdefg\x7f"),
       "line 3 would hold a control character [\"7F\"]"},
  };
  // This earlier file must survive every failed finish below.
  std::ofstream(dir / "Makefile.c") << "from an earlier run\n";
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EXIT(
        {
          MW::Open_Makefile(dir / "Makefile.c");
          Line("one");
          Line("omitted\n");
          MW::Omit_Line(2);
          Line("two");
          Line(c.text);
          MW::Finish_Makefile();
        },
        testing::ExitedWithCode(4),
        testing::HasSubstr("vdx2make: cannot write \"" + (dir / "Makefile.c") + "\": " +
                           std::string(c.message) + "\n"));
    // No temporary file, and the file of that name is the earlier one.
    EXPECT_EQ("Makefile.c\n", Directory_Listing(dir.Path));
    EXPECT_EQ("from an earlier run\n", File_Text(dir / "Makefile.c"));
  }
}

TEST_F(MakefileWriterDeathTest, NameInTheStopMessageShowsControlCharactersAsCodes) {
  // The directory name holds a line feed and a tab; the stop message shows both as bracket codes,
  // and the line feed carried into the # line is what stops the write.
  std::filesystem::create_directory(dir / "a\nb\tc");
  EXPECT_EXIT(
      {
        MW::Open_Makefile(dir / "a\nb\tc/Makefile.d");
        Line("# " + MW::Makefile_Name());
        MW::Finish_Makefile();
      },
      testing::ExitedWithCode(4),
      testing::HasSubstr("vdx2make: cannot write \"" + dir.Path +
                         "/a[\"0A\"]b[\"09\"]c/Makefile.d\": line 1 would hold a line feed\n"));
  // Neither the Makefile nor a temporary file is left in that directory.
  EXPECT_EQ("", Directory_Listing(dir.Path + "/a\nb\tc"));
}

TEST_F(MakefileWriter, NothingIsOnDiskBeforeTheMakefileIsFinished) {
  // The longest name a directory entry can have is written like any other.
  std::string name = "Makefile." + std::string(255 - 9, 'x');
  MW::Open_Makefile(dir / name);
  Line("all:");
  // While open, the directory stays empty, because the text is still in memory.
  EXPECT_EQ("", Directory_Listing(dir.Path));
  MW::Finish_Makefile();
  EXPECT_EQ(name + "\n", Directory_Listing(dir.Path));
  EXPECT_EQ("all:\n", File_Text(dir / name));
}

TEST_F(MakefileWriterDeathTest, MakefileThatCannotBePutInPlaceStops) {
  // A directory of the Makefile's name appeared after the Makefile was
  // started: the finished text cannot take its place.
  std::string name = dir / "Makefile.r";
  // Open_Makefile passed while the name was free; the directory made after it is found only when
  // Finish_Makefile renames the text into place.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        MW::Open_Makefile(name);
        std::filesystem::create_directories(dir / "Makefile.r/inner");
        MW::Finish_Makefile();
      },
      testing::ExitedWithCode(4),
      testing::HasSubstr("Is a directory\nvdx2make: cannot create \"" + name + "\"\n"));
  // No temporary file is left behind.
  EXPECT_EQ("Makefile.r\n", Directory_Listing(dir.Path));
}

}  // namespace
