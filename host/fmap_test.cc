/*
 * Tests the file-name mapping on real files in a scratch directory: most tests write a mapping
 * file with Write_Temp_File, read or update it, and check the lookups, Last_Read, Mapping_Count,
 * the file's bytes through Read_Back and the warnings captured from the console. The fixture
 * restarts the units and the mapping before and after each test, so the tables and host answers
 * start fresh.
 */
#include "fmap.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "console.h"
#include "host_test_support.h"
#include "options.h"
#include "osint.h"

namespace {

using Host_Test_Support::Write_Temp_File;

using Common_Test::Captured_Text;

using Common_Test::Name;

std::string Read_Back(const std::string& path) {
  std::string text;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  // "<missing>" lets a test tell a file that was never created from an empty one.
  if (f == nullptr) return "<missing>";
  char buffer[4096];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, count);
  std::fclose(f);
  return text;
}

class FmapTest : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    Start_With(Osint::This_Host);
  }
  void TearDown() override {
    // Restoring This_Host keeps a test that switched to Dos_Host from passing its case folding on
    // to later tests.
    Start_With(Osint::This_Host);
    Console::Remove_Line_Hook();
  }
  void Start_With(const Osint::Host_Answers& answers) {
    Osint::Host = answers;
    Host_Test_Support::Start_Up_Host_Units();
    Fmap::Start_Up();
    Common_Test::Capture_Console();
  }
};

// Blank lines surround the entries, the first ends its lines in CR LF and the second in LF alone;
// reading must skip both, and Main.adb's capitals show case folding.
constexpr std::string_view Two_Entries =
    "\n"
    "pkg%s\r\npkg.ads\r\n/src/pkg.ads\r\n"
    "\n\n"
    "main%b\nMain.adb\n/src/Main.adb\n";

TEST_F(FmapTest, ReadsEntriesAndAppendsOnlyTheNewOnes) {
  const std::string path = Write_Temp_File("two.map", Two_Entries);
  Fmap::Read_Mapping_File(path);
  EXPECT_EQ("", Captured_Text());
  EXPECT_EQ(2, Fmap::Last_Read);
  EXPECT_EQ(Name("pkg.ads"), Fmap::File_Of_Unit(Name("pkg%s")));
  EXPECT_EQ(Name("/src/Main.adb"), Fmap::Path_Of_File(Name("Main.adb")));
  EXPECT_EQ(Namet::Null_Name, Fmap::File_Of_Unit(Name("other%s")));

  Fmap::Add_Mapping(Name("util%b"), Name("util.adb"), Name("/src/util.adb"));
  Fmap::Write_New_Mappings(path);
  // Only util%b is appended, with LF endings; the bytes already in the file stay as they were, and
  // Last_Read still counts only the two entries read.
  EXPECT_EQ(std::string(Two_Entries) + "util%b\nutil.adb\n/src/util.adb\n", Read_Back(path));
  EXPECT_EQ(2, Fmap::Last_Read);
}

TEST_F(FmapTest, FileNamesAreFoldedToTheHostCase) {
  Start_With(Osint::Dos_Host);
  Fmap::Read_Mapping_File(Write_Temp_File("fold.map", Two_Entries));
  // Dos_Host stores the file name in lower case, both as the unit's file and as the key for paths,
  // while the path keeps its capitals.
  EXPECT_EQ(Name("main.adb"), Fmap::File_Of_Unit(Name("main%b")));
  EXPECT_EQ(Name("/src/Main.adb"), Fmap::Path_Of_File(Name("main.adb")));
}

TEST_F(FmapTest, WithNothingReadEveryEntryIsWrittenToANewFile) {
  // Nothing was read, so the stale text is replaced; an Error_Name path is written as "/", the
  // form that forbids a file when read.
  const std::string path = Write_Temp_File("fresh.map", "stale text\n");
  Fmap::Add_Mapping(Name("a%s"), Name("a.ads"), Name("/a.ads"));
  Fmap::Add_Mapping(Name("b%s"), Name("b.ads"), Namet::Error_Name);
  Fmap::Write_New_Mappings(path);
  EXPECT_EQ("a%s\na.ads\n/a.ads\nb%s\nb.ads\n/\n", Read_Back(path));
}

TEST_F(FmapTest, NothingNewLeavesTheFileUntouched) {
  const std::string path = Write_Temp_File("same.map", Two_Entries);
  Fmap::Read_Mapping_File(path);
  ::chmod(path.c_str(), 0444);  // a write attempt would also show as a warning
  Fmap::Write_New_Mappings(path);
  EXPECT_EQ(std::string(Two_Entries), Read_Back(path));
  EXPECT_EQ("", Captured_Text());
  const std::string absent = Host_Test_Support::Temp_Directory() + "/never.map";
  Fmap::Clear_Mappings();
  // An empty table writes nothing, so no file is created.
  Fmap::Write_New_Mappings(absent);
  EXPECT_EQ("<missing>", Read_Back(absent));
}

TEST_F(FmapTest, LongNamesPassTheOutputBuffer) {
  const std::string path = Host_Test_Support::Temp_Directory() + "/long.map";
  // Entry 7 holds a 3001-character path, which must come out whole with the other 39 entries in
  // order.
  const std::string long_path = "/" + std::string(3000, 'p');
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    const std::string unit = "unit" + std::to_string(i) + "%s";
    const std::string file = "file" + std::to_string(i) + ".ads";
    const std::string full = i == 7 ? long_path : "/dir/" + file;
    Fmap::Add_Mapping(Name(unit), Name(file), Name(full));
    expected += unit + "\n" + file + "\n" + full + "\n";
  }
  Fmap::Write_New_Mappings(path);
  EXPECT_EQ(expected, Read_Back(path));
}

TEST_F(FmapTest, ABadFileIsReportedAndLeavesNoMapping) {
  struct Case {
    std::string_view text, warning;
  };
  // The faults are an unknown suffix %x, an empty unit name, a missing path line, an end right
  // after CR LF, and a 0x1A byte where reading stops before the path.
  const Case Cases[] = {
      {"a%s\na.ads\n/a.ads\nb%x\nb.ads\n/b.ads\n", " is incorrectly formatted"},
      {"%s\na.ads\n/a.ads\n", " is incorrectly formatted"},
      {"a%s\na.ads\n/a.ads\nb%s\nb.ads\n", " is truncated"},
      {"a%s\na.ads\n/a.ads\nb%s\r\n", " is truncated"},
      {"a%s\na.ads\n/a.ads\nb%s\nb.ads\n\x1a/b.ads\n", " is truncated"},
  };
  int n = 0;
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.text);
    const std::string path = Write_Temp_File("bad" + std::to_string(n++) + ".map", c.text);
    Common_Test::Captured_Lines().clear();
    Fmap::Read_Mapping_File(path);
    EXPECT_EQ("warning: mapping file \"" + path + "\"" + std::string(c.warning) + "\nmapping file \"" +
                  path + "\" is not taken into account\n",
              Captured_Text());
    // The good a%s entry read before the fault is dropped as well.
    EXPECT_EQ(0, Fmap::Mapping_Count());
    EXPECT_EQ(0, Fmap::Last_Read);
    EXPECT_EQ(Namet::Null_Name, Fmap::File_Of_Unit(Name("a%s")));
  }
}

TEST_F(FmapTest, ADuplicateDropsEverythingReadSoFar) {
  const std::string units = Write_Temp_File(
      "dup_unit.map", "a%s\na.ads\n/a.ads\nb%s\nb.ads\n/b.ads\na%s\nc.ads\n/c.ads\n");
  Fmap::Read_Mapping_File(units);
  // The report shows the earlier entry's unit and file (a.ads, not c.ads), and b%s, read in
  // between, is dropped too.
  EXPECT_EQ("warning: duplicate entry \"a%s\" in mapping file \"" + units + "\"\na%s\na.ads\n" +
                "mapping file \"" + units + "\" is not taken into account\n",
            Captured_Text());
  EXPECT_EQ(0, Fmap::Mapping_Count());
  EXPECT_EQ(Namet::Null_Name, Fmap::Path_Of_File(Name("b.ads")));

  const std::string files =
      Write_Temp_File("dup_file.map", "a%s\na.ads\n/a.ads\nb%b\na.ads\n/b.adb\n");
  Common_Test::Captured_Lines().clear();
  Fmap::Read_Mapping_File(files);
  // A repeated file name shows the earlier entry's unit and path instead.
  EXPECT_EQ("warning: duplicate entry \"a.ads\" in mapping file \"" + files + "\"\na%s\n/a.ads\n" +
                "mapping file \"" + files + "\" is not taken into account\n",
            Captured_Text());
  EXPECT_EQ(0, Fmap::Mapping_Count());
}

TEST_F(FmapTest, AnUnreadableFileIsReportedAndIgnored) {
  const std::string path = Host_Test_Support::Temp_Directory() + "/absent.map";
  Fmap::Read_Mapping_File(path);
  // No second line here, unlike a badly formed file.
  EXPECT_EQ("warning: could not read mapping file \"" + path + "\"\n", Captured_Text());
}

TEST_F(FmapTest, ASlashPathForbidsTheFile) {
  Fmap::Read_Mapping_File(Write_Temp_File("slash.map", "gone%s\ngone.ads\n/\n"));
  // A "/" path forbids the file for Path_Of_File, yet the unit still maps to it.
  EXPECT_EQ(Namet::Error_Name, Fmap::Path_Of_File(Name("gone.ads")));
  EXPECT_EQ(Name("gone.ads"), Fmap::File_Of_Unit(Name("gone%s")));
}

TEST_F(FmapTest, ForbiddenNamesOutliveDroppedMappingsButNotAClear) {
  Fmap::Add_Mapping(Name("x%s"), Name("x.ads"), Name("/x.ads"));
  Fmap::Forbid_File_Name(Name("x.ads"));
  EXPECT_EQ(Namet::Error_Name, Fmap::Path_Of_File(Name("x.ads")));
  Fmap::Allow_File_Name(Name("x.ads"));
  // Allowing the name again brings the mapped path back: a ban hides a mapping without removing
  // it.
  EXPECT_EQ(Name("/x.ads"), Fmap::Path_Of_File(Name("x.ads")));
  Fmap::Forbid_File_Name(Name("y.ads"));
  Fmap::Drop_Mappings(false);
  EXPECT_EQ(Namet::Null_Name, Fmap::Path_Of_File(Name("x.ads")));
  EXPECT_EQ(Namet::Error_Name, Fmap::Path_Of_File(Name("y.ads")));
  Fmap::Clear_Mappings();
  EXPECT_EQ(Namet::Null_Name, Fmap::Path_Of_File(Name("y.ads")));
}

TEST_F(FmapTest, AFileThatCannotBeOpenedForUpdateIsReportedUnlessQuiet) {
  const std::string path = Host_Test_Support::Temp_Directory() + "/no/such/dir/x.map";
  Fmap::Add_Mapping(Name("x%s"), Name("x.ads"), Name("/x.ads"));
  Fmap::Write_New_Mappings(path);
  EXPECT_EQ("warning: could not open mapping file \"" + path + "\" for update\n", Captured_Text());
  Common_Test::Captured_Lines().clear();
  Options::Settings.Quiet = true;
  Fmap::Write_New_Mappings(path);
  EXPECT_EQ("", Captured_Text());
  // EXPECT_EQ does not return early, so Quiet is set back even when the check fails.
  Options::Settings.Quiet = false;
}

}  // namespace
