/*
 * Tests the host file search unit. They cover how the source and library directory tables are
 * built from environment variables, list files and installation defaults, and how a file name is
 * looked up through the mapping, the primary directory, the search directories and the cache. They
 * also cover how names given on the command line are queued and read back per program kind, and
 * how stamps, whole source files, library files and checked output behave. The fixture restarts
 * the host units and the file mapping before and after each test, unsets the touched variables,
 * restores PATH and clears the search flags. Every test therefore starts with only the empty
 * primary entry in each table. Files are written under the scratch directory through Dir and
 * Write_Temp_File.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "console.h"
#include "fmap.h"
#include "host_test_support.h"
#include "install_prefix.h"
#include "namet.h"
#include "options.h"
#include "osint.h"

namespace {

using Host_Test_Support::Temp_Directory;
using Host_Test_Support::Write_Temp_File;

using Common_Test::Name;

// Failed lookups return the null name, which cannot be shown as text, so it is rendered as
// "<null>" to keep expectations readable.
std::string Text(Namet::Name_Ref name) {
  return name == Namet::Null_Name ? "<null>" : Namet::Text_Of(name);
}

// Reads entries 1 through Source_Dir_Count. As the test at DirectoryCountReaches... shows, turning
// Look_In_Primary_Dir off removes the empty primary entry from what this returns.
std::vector<std::string> Source_Dirs() {
  std::vector<std::string> dirs;
  for (int32_t n = 1; n <= Osint::Source_Dir_Count(); ++n) dirs.push_back(Osint::Source_Dir_At(n));
  return dirs;
}

// Same walk over the library table, so entry 0 ("" after start-up, "Lib/" or "./" once the binder
// sets it) comes first.
std::vector<std::string> Library_Dirs() {
  std::vector<std::string> dirs;
  for (int32_t n = 1; n <= Osint::Library_Dir_Count(); ++n) dirs.push_back(Osint::Library_Dir_At(n));
  return dirs;
}

// Sets an environment variable for one test; every variable a test touches
// is unset again afterwards.
constexpr const char* Touched_Variables[] = {
    "ADA_INCLUDE_PATH", "ADA_OBJECTS_PATH", "ADA_PRJ_INCLUDE_FILE", "ADA_PRJ_OBJECTS_FILE", "ZEMC_ROOT"};

class OsintSearch : public testing::Test {
 protected:
  // Skips the test when no scratch area exists, and drops any console line hook another test left.
  // It then restarts from this host's answers so both tables hold only the primary entry.
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    Console::Remove_Line_Hook();
    Start_With(Osint::This_Host);
  }
  // Flags are reset before the restart so the next test starts with default search settings and
  // fresh tables. PATH is written back only if Set_Path saved it.
  void TearDown() override {
    for (const char* name : Touched_Variables) ::unsetenv(name);
    if (saved_path_) ::setenv("PATH", saved_path_->c_str(), 1);
    Options::Settings.Search_Flags = {};
    Start_With(Osint::This_Host);
  }
  // Host answers are stored before the host units start, because start-up takes its settings from
  // them. Fmap is started again too, since lookups ask its mappings and forbidden names first.
  void Start_With(const Osint::Host_Answers& answers) {
    Osint::Host = answers;
    Host_Test_Support::Start_Up_Host_Units();
    Fmap::Start_Up();
  }
  // The original PATH is saved only on the first call, so TearDown restores the value from before
  // the test rather than one set partway through it.
  void Set_Path(const std::string& value) {
    if (!saved_path_) saved_path_ = std::getenv("PATH");
    ::setenv("PATH", value.c_str(), 1);
  }
  // A directory below the test directory, made when missing, with its
  // separator.
  static std::string Dir(std::string_view name) {
    // For example, Dir("kit") creates <temp>/kit and returns "<temp>/kit/". A mkdir that fails
    // because the directory exists is ignored, so repeated calls return the same path.
    std::string dir = Temp_Directory() + "/" + std::string(name);
    ::mkdir(dir.c_str(), 0777);
    return dir + "/";
  }

 private:
  // Stays empty unless Set_Path ran, which tells TearDown to leave PATH alone.
  std::optional<std::string> saved_path_;
};

// Entry 0 is the primary directory slot and starts empty, which is why later table expectations
// begin with "".
TEST_F(OsintSearch, StartUpLeavesOneEmptyEntryInEachTable) {
  EXPECT_EQ(std::vector<std::string>{""}, Source_Dirs());
  EXPECT_EQ(std::vector<std::string>{""}, Library_Dirs());
  EXPECT_EQ("", Osint::Primary_Source_Dir());
  EXPECT_EQ(0, Osint::File_Name_Count());
}

// An empty name becomes "./". A separator is added only when missing, and one matching pair of
// double or single quotes around the whole name is removed. A mismatched pair or a lone quote is
// kept as written.
TEST_F(OsintSearch, DirectoryFormEndsWithOneSeparatorAndDropsQuotes) {
  struct Case {
    std::string_view dir, form;
  };
  constexpr Case Cases[] = {{"", "./"},           {"src", "src/"},   {"src/", "src/"},
                            {"\"my src\"", "my src/"}, {"'obj'", "obj/"}, {"\"x'", "\"x'/"},
                            {"\"", "\"/"}};
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.dir);
    EXPECT_EQ(c.form, Osint::Directory_Form(c.dir));
  }
}

// Runs on both hosts, whose separators may differ. For example, with ':' the list "::a::b:" yields
// "a" and then "b", skipping the empty items at the start, between and at the end. A further call
// yields no value.
TEST_F(OsintSearch, PathItemsSkipEmptyItemsWithTheHostSeparator) {
  for (const Osint::Host_Answers& host : {Osint::This_Host, Osint::Dos_Host}) {
    Start_With(host);
    const char sep = host.Path_List_Separator;
    const std::string list = std::string(2, sep) + "a" + std::string(2, sep) + "b" + sep;
    SCOPED_TRACE(list);
    Osint::Start_Path_Items(list);
    EXPECT_EQ("a", Osint::Next_Path_Item(list).value_or("<none>"));
    EXPECT_EQ("b", Osint::Next_Path_Item(list).value_or("<none>"));
    EXPECT_FALSE(Osint::Next_Path_Item(list).has_value());
  }
}

// The order is ADA_INCLUDE_PATH items, then lines of the ADA_PRJ_INCLUDE_FILE list, then the
// default include directory. The empty item in "inc1::inc2/" is dropped, "inc2/" keeps a single
// separator, and "\r\n", a blank line, form feed and vertical tab all separate list items. An
// empty ADA_PRJ_OBJECTS_FILE adds nothing.
TEST_F(OsintSearch, BuildSearchDirsTakesVariablesThenListFilesThenDefaults) {
  ::setenv("ADA_INCLUDE_PATH", "inc1::inc2/", 1);
  ::setenv("ADA_OBJECTS_PATH", "obj1", 1);
  ::setenv("ADA_PRJ_INCLUDE_FILE", Write_Temp_File("incs.txt", "listed1\r\n\n\flisted2\v").c_str(), 1);
  ::setenv("ADA_PRJ_OBJECTS_FILE", "", 1);
  Osint::Build_Search_Dirs();
  // This test program lives in no installation, so the compiled-in
  // directories stay where they were compiled to.
  EXPECT_EQ((std::vector<std::string>{"", "inc1/", "inc2/", "listed1/", "listed2/",
                                      "/dev/env/DJDIR/lib/zemc/djgpp/3.46/adainclude/"}),
            Source_Dirs());
  // The object side takes ADA_OBJECTS_PATH and then the default object directory, because its
  // list-file variable is empty.
  EXPECT_EQ((std::vector<std::string>{"", "obj1/", "/dev/env/DJDIR/lib/zemc/djgpp/3.46/adalib/"}),
            Library_Dirs());
}

// A list file that does not exist adds nothing and does not stop the program. With both default
// flags set, only the primary entries remain.
TEST_F(OsintSearch, BuildSearchDirsLeavesOutSuppressedDefaults) {
  Options::Settings.Search_Flags.No_Default_Source_Dirs = true;
  Options::Settings.Search_Flags.No_Default_Object_Dirs = true;
  ::setenv("ADA_PRJ_OBJECTS_FILE", (Temp_Directory() + "/no such file").c_str(), 1);
  Osint::Build_Search_Dirs();
  EXPECT_EQ(std::vector<std::string>{""}, Source_Dirs());
  EXPECT_EQ(std::vector<std::string>{""}, Library_Dirs());
}

TEST_F(OsintSearch, DirectoryCountReachesEveryEntryWithOrWithoutThePrimaryDirectory) {
  // Append_Source_Dir applies the directory form, so "a" is stored as "a/".
  Osint::Append_Source_Dir("a");
  Osint::Append_Source_Dir("b");
  EXPECT_EQ((std::vector<std::string>{"", "a/", "b/"}), Source_Dirs());
  Options::Settings.Search_Flags.Look_In_Primary_Dir = false;
  EXPECT_EQ((std::vector<std::string>{"a/", "b/"}), Source_Dirs());
}

// Both stop with exit status 4. The message tells which table was meant, and Enter_Search_Dir with
// false targets the library table.
TEST_F(OsintSearch, AnEmptyDirectoryNameStops) {
  EXPECT_EXIT(Osint::Append_Source_Dir(""), testing::ExitedWithCode(4),
              ": missing source directory name\n");
  EXPECT_EXIT(Osint::Enter_Search_Dir("", false), testing::ExitedWithCode(4),
              ": missing library directory name\n");
}

// Relative items are put under the prefix and absolute items are kept. After the separators the
// read characters produce, one more ':' ends the result. For example, "/a\n\n/b\n" gives "/a",
// ':', ':', "/b", ':' and then the final ':', which is "/a::/b::". A missing file yields the
// default text.
TEST_F(OsintSearch, ReadPathFilePutsRelativeItemsUnderThePrefix) {
  const std::string prefix = Dir("kit");
  Write_Temp_File("kit/paths", "rel /abs\n\tsub/dir\r\n");
  Write_Temp_File("kit/absolute", "/a\n\n/b\n");
  struct Case {
    const char* file;
    std::string expected;
  };
  const Case cases[] = {
      // Separators stay as read: blanks and line ends each become one.
      {"paths", prefix + "rel:/abs::" + prefix + "sub/dir:::"},
      {"absolute", "/a::/b::"},
      {"missing", "dflt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.expected, Osint::Read_Path_File(prefix, c.file, "dflt"));
  }
}

// With true, the ada_source_path file in the runtime directory is read as a path file under it,
// giving "<rts1>/adainclude::". With false, an adalib subdirectory is found even when the
// directory lacks its final separator, and the result has no separator of its own. rts2 has
// neither a path file nor adainclude, so the true lookup finds nothing.
TEST_F(OsintSearch, RuntimeDirFindsThePathFileOrTheSubdirectory) {
  const std::string with_file = Dir("rts1");
  Write_Temp_File("rts1/ada_source_path", "adainclude\n");
  const std::string with_dir = Dir("rts2");
  Dir("rts2/adalib");
  EXPECT_EQ(with_file + "adainclude::", Osint::Runtime_Dir(with_file, true).value_or("<none>"));
  EXPECT_EQ(with_dir + "adalib", Osint::Runtime_Dir(with_dir.substr(0, with_dir.size() - 1), false)
                                     .value_or("<none>"));
  EXPECT_FALSE(Osint::Runtime_Dir(with_dir, true).has_value());
  EXPECT_FALSE(Osint::Runtime_Dir("no-such-runtime", true).has_value());
}

TEST_F(OsintSearch, FindTriesPrimaryThenSearchDirectoriesInOrder) {
  const std::string a = Dir("find_a"), b = Dir("find_b");
  Write_Temp_File("find_a/both.ads", "");
  Write_Temp_File("find_b/both.ads", "");
  Write_Temp_File("find_b/only_b.ads", "");
  Write_Temp_File("find_l/lib.ali", "");
  Osint::Append_Source_Dir(a);
  Osint::Append_Source_Dir(b);
  Osint::Append_Library_Dir(Dir("find_l"));
  // Both a and b hold both.ads, so the earlier search entry wins.
  EXPECT_EQ(a + "both.ads", Text(Osint::Find_In_Search_Dirs(Name("both.ads"), Osint::File_Kind::SOURCE)));
  EXPECT_EQ(b + "only_b.ads", Text(Osint::Source_Path_Of(Name("only_b.ads"))));
  EXPECT_EQ("<null>", Text(Osint::Find_In_Search_Dirs(Name("none.ads"), Osint::File_Kind::SOURCE)));
  EXPECT_EQ(Dir("find_l") + "lib.ali", Text(Osint::Library_Path_Of(Name("lib.ali"))));
  // Library lookups search only the library table, so a source file is not found there.
  EXPECT_EQ("<null>", Text(Osint::Library_Path_Of(Name("only_b.ads"))));
  // A configuration file is taken as named; an absolute name is tried alone.
  EXPECT_EQ("none.adc", Text(Osint::Find_In_Search_Dirs(Name("none.adc"), Osint::File_Kind::CONFIG)));
  // Here the name already carries b's directory and resolves to that file, although a earlier in
  // the search order also holds both.ads.
  EXPECT_EQ(b + "both.ads", Text(Osint::Find_In_Search_Dirs(Name(b + "both.ads"), Osint::File_Kind::SOURCE)));
  // The primary directory: the current directory while entry 0 is empty.
  ASSERT_EQ(0, ::chdir(b.c_str()));
  // Entry 0 is empty, so the hit is relative to the current directory and keeps no directory part.
  EXPECT_EQ("both.ads", Text(Osint::Find_In_Search_Dirs(Name("both.ads"), Osint::File_Kind::SOURCE)));
  Options::Settings.Search_Flags.Look_In_Primary_Dir = false;
  // With the primary directory off, the current directory is not tried and a wins again.
  EXPECT_EQ(a + "both.ads", Text(Osint::Find_In_Search_Dirs(Name("both.ads"), Osint::File_Kind::SOURCE)));
  // Leaves b so that later tests do not resolve names against it as the current directory.
  ASSERT_EQ(0, ::chdir("/"));
}

// A mapped name gives its mapped path even though no file exists there. A forbidden name gives
// null although the file is present in a, until Allow_File_Name lifts the ban.
TEST_F(OsintSearch, FindAsksTheMappingFirst) {
  const std::string a = Dir("map_a");
  Write_Temp_File("map_a/mapped.adb", "");
  Write_Temp_File("map_a/banned.adb", "");
  Osint::Append_Source_Dir(a);
  Fmap::Add_Mapping(Name("mapped%b"), Name("mapped.adb"), Name("/elsewhere/mapped.adb"));
  Fmap::Forbid_File_Name(Name("banned.adb"));
  EXPECT_EQ("/elsewhere/mapped.adb",
            Text(Osint::Find_In_Search_Dirs(Name("mapped.adb"), Osint::File_Kind::SOURCE)));
  EXPECT_EQ("<null>", Text(Osint::Find_In_Search_Dirs(Name("banned.adb"), Osint::File_Kind::SOURCE)));
  Fmap::Allow_File_Name(Name("banned.adb"));
  EXPECT_EQ(a + "banned.adb", Text(Osint::Find_In_Search_Dirs(Name("banned.adb"), Osint::File_Kind::SOURCE)));
}

// On this host case is kept, so "Main.adb" reads back unchanged and a becomes the primary
// directory. For the compiler, Primary_Dir_Only is then set. The current file is looked up in a
// alone, so main.adb in b is not found, while other names still reach b.
TEST_F(OsintSearch, PrimaryDirOnlySearchesThePrimaryDirectoryForTheCurrentFile) {
  const std::string a = Dir("prim_a"), b = Dir("prim_b");
  Write_Temp_File("prim_b/main.adb", "");
  Write_Temp_File("prim_b/other.adb", "");
  Osint::Append_Source_Dir(b);
  Osint::Set_Program(Osint::Program_Kind::COMPILER);
  Osint::Add_File_Name(a + "Main.adb");
  EXPECT_EQ("Main.adb", Text(Osint::Next_File_Name()));
  EXPECT_EQ(a, Osint::Primary_Source_Dir());
  EXPECT_TRUE(Osint::Primary_Dir_Only);
  Osint::Add_File_Name(a + "main.adb");
  EXPECT_EQ("<null>", Text(Osint::Find_In_Search_Dirs(Osint::Next_File_Name(), Osint::File_Kind::SOURCE)));
  EXPECT_EQ(b + "other.adb", Text(Osint::Find_In_Search_Dirs(Name("other.adb"), Osint::File_Kind::SOURCE)));
}

// On the folding host the name comes back in lower case. For the binder, each name's directory
// replaces library entry 0, and a name without a directory gives "./". Reading past the last name
// raises Internal_Error instead of stopping.
TEST_F(OsintSearch, NextFileNameFoldsCaseAndSetsThePrimaryDirectoryByProgram) {
  Start_With(Osint::Dos_Host);
  Osint::Set_Program(Osint::Program_Kind::BINDER);
  Osint::Add_File_Name("Lib/Main.ALI");
  Osint::Add_File_Name("Other.ali");
  EXPECT_TRUE(Osint::More_File_Names());
  EXPECT_EQ(2, Osint::File_Name_Count());
  EXPECT_EQ("main.ali", Text(Osint::Next_File_Name()));
  EXPECT_EQ((std::vector<std::string>{"Lib/"}), Library_Dirs());
  EXPECT_EQ("other.ali", Text(Osint::Next_File_Name()));
  EXPECT_EQ((std::vector<std::string>{"./"}), Library_Dirs());
  EXPECT_FALSE(Osint::More_File_Names());
  EXPECT_FALSE(Osint::Primary_Dir_Only);
  try {
    Osint::Next_File_Name();
    ADD_FAILURE() << "no error raised";
  } catch (const Types::Internal_Error& e) {
    EXPECT_EQ("osint:1584", e.Message);
  }
}

// For make, a bare unit name gets the suffix of the file found: .ads for unit, and .adb for both,
// which has both files. A name with no file, or one that already has a dot, comes back unchanged,
// and Primary_Dir_Only stays false.
TEST_F(OsintSearch, NextFileNameForMakeAddsTheSuffixOfTheFileFound) {
  const std::string a = Dir("make_a");
  Write_Temp_File("make_a/unit.ads", "");
  Write_Temp_File("make_a/both.adb", "");
  Write_Temp_File("make_a/both.ads", "");
  Osint::Append_Source_Dir(a);
  Osint::Set_Program(Osint::Program_Kind::MAKE);
  for (std::string_view n : {"unit", "both", "none", "x.y"}) Osint::Add_File_Name(n);
  EXPECT_EQ("unit.ads", Text(Osint::Next_File_Name()));
  EXPECT_FALSE(Osint::Primary_Dir_Only);
  EXPECT_EQ("both.adb", Text(Osint::Next_File_Name()));
  EXPECT_EQ("none", Text(Osint::Next_File_Name()));
  EXPECT_EQ("x.y", Text(Osint::Next_File_Name()));
}

// A name ending in a separator has no simple file name, so reading it stops the program. A second
// Set_Program in the same process stops as well.
TEST_F(OsintSearch, FileNameAndProgramMisuseStops) {
  Osint::Add_File_Name("dir/");
  EXPECT_EXIT(Osint::Next_File_Name(), testing::ExitedWithCode(4), ": File name missing\n");
  Osint::Set_Program(Osint::Program_Kind::MAKE);
  EXPECT_EXIT(Osint::Set_Program(Osint::Program_Kind::MAKE), testing::ExitedWithCode(4),
              ": Set_Program called twice\n");
}

// Besides resetting the source table to its primary entry, this drops the queued names, and names
// added afterwards are read from the start.
TEST_F(OsintSearch, PrepareSearchTablesEmptiesTheFileNameList) {
  Osint::Add_File_Name("a");
  Osint::Add_File_Name("b");
  Osint::Append_Source_Dir("x");
  Osint::Prepare_Search_Tables();
  EXPECT_EQ(std::vector<std::string>{""}, Source_Dirs());
  EXPECT_FALSE(Osint::More_File_Names());
  Osint::Add_File_Name("c");
  EXPECT_EQ("c", Text(Osint::Next_File_Name()));
  EXPECT_FALSE(Osint::More_File_Names());
}

// The stamp is the modification time in UTC as year, month, day, hour, minute and second digits.
// timegm keeps the expected "20040102030405" independent of the local zone. A null name or a
// directory gives Empty_Stamp.
TEST_F(OsintSearch, StampsGiveTheModificationTimeOfRegularFilesOnly) {
  const std::string path = Write_Temp_File("stamped.ads", "x");
  std::tm when{};
  when.tm_year = 2004 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 3;
  when.tm_min = 4;
  when.tm_sec = 5;
  const std::time_t t = ::timegm(&when);
  const utimbuf times{t, t};
  ASSERT_EQ(0, ::utime(path.c_str(), &times));
  const Types::Stamp stamp = Osint::Stamp_Of_File(Name(path));
  EXPECT_EQ("20040102030405", std::string(stamp.begin(), stamp.end()));
  EXPECT_EQ(Types::Empty_Stamp, Osint::Stamp_Of_File(Namet::Null_Name));
  EXPECT_EQ(Types::Empty_Stamp, Osint::Stamp_Of_File(Name(Temp_Directory())));
  Osint::Append_Source_Dir(Temp_Directory());
  // Source_With_Stamp returns the found path only when the file's stamp equals the one given, so
  // Empty_Stamp matches nothing.
  EXPECT_EQ(Name(Temp_Directory() + "/stamped.ads"), Osint::Source_With_Stamp(Name("stamped.ads"), stamp));
  EXPECT_EQ(Namet::Null_Name, Osint::Source_With_Stamp(Name("stamped.ads"), Types::Empty_Stamp));
}

// While the cache is on, the path and stamp found earlier are returned even after the file is
// deleted. Turning it off makes lookups go to the disk again, where the file is gone.
TEST_F(OsintSearch, TheCacheRemembersLookupsOnlyWhileOn) {
  const std::string a = Dir("cache_a");
  const std::string path = Write_Temp_File("cache_a/gone.ads", "");
  Osint::Append_Source_Dir(a);
  Osint::Set_Find_Cache(true);
  const Namet::Name_Ref found = Osint::Cached_Find(Name("gone.ads"), Osint::File_Kind::SOURCE);
  const Types::Stamp stamp = Osint::Cached_Source_Stamp(Name("gone.ads"));
  ASSERT_EQ(0, ::unlink(path.c_str()));
  EXPECT_EQ(found, Osint::Source_Path_Of(Name("gone.ads")));
  EXPECT_EQ(stamp, Osint::Cached_Source_Stamp(Name("gone.ads")));
  EXPECT_NE(Types::Empty_Stamp, stamp);
  Osint::Set_Find_Cache(false);
  EXPECT_EQ(Namet::Null_Name, Osint::Source_Path_Of(Name("gone.ads")));
  EXPECT_EQ(Types::Empty_Stamp, Osint::Cached_Source_Stamp(Name("gone.ads")));
}

// Both calls raise Internal_Error instead of stopping the program, each with its own message.
TEST_F(OsintSearch, TryDirectoryRefusesConfigurationFiles) {
  try {
    Osint::Try_Directory(Name("settings.cfg"), Osint::File_Kind::CONFIG, 0);
    ADD_FAILURE() << "no error raised";
  } catch (const Types::Internal_Error& e) {
    EXPECT_EQ("osint:1472", e.Message);
  }
  try {
    Osint::Is_Read_Only_Library(Name("main.o"));
    ADD_FAILURE() << "no error raised";
  } catch (const Types::Internal_Error& e) {
    EXPECT_EQ("osint:1408", e.Message);
  }
}

// The text is placed from Lo onward: "abc\n" fills positions 10 to 13 and the end-of-file
// character sits at 14, which is Hi. A successful load records the file's path and stamp, and a
// failed one returns no value and resets the current file to null.
TEST_F(OsintSearch, LoadWholeFileEndsTheTextWithTheEndOfFileCharacter) {
  Osint::Append_Source_Dir(Dir("load"));
  Write_Temp_File("load/text.ads", "abc\n");
  const auto file = Osint::Load_Whole_File(Name("text.ads"), 10, Osint::File_Kind::SOURCE);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(10, file->Lo);
  EXPECT_EQ(14, file->Hi);
  EXPECT_EQ('a', file->View()[10]);
  EXPECT_EQ(Sinput::End_Of_File_Char, file->View()[14]);
  EXPECT_EQ(Name(Dir("load") + "text.ads"), Osint::Current_Source_File);
  EXPECT_NE(Types::Empty_Stamp, Osint::Current_Source_Stamp);
  EXPECT_FALSE(Osint::Load_Whole_File(Name("absent.ads"), 1, Osint::File_Kind::SOURCE).has_value());
  EXPECT_EQ(Namet::Null_Name, Osint::Current_Source_File);
}

// When the missing file is the current name from the queue, the load stops with a message instead
// of returning no value.
TEST_F(OsintSearch, LoadingTheMissingCurrentFileStops) {
  Osint::Add_File_Name("absent.ads");
  const Namet::Name_Ref current = Osint::Next_File_Name();
  EXPECT_EXIT(Osint::Load_Whole_File(current, 1, Osint::File_Kind::SOURCE), testing::ExitedWithCode(4),
              ": Cannot find: absent.ads\n");
}

// The text gets the end-of-file character appended. The object file is the .ali path with .o in
// its place in the same directory. With true a missing file stops, and with false no value is
// returned. Check_Object_Consistency also stops when the object file is missing.
TEST_F(OsintSearch, ReadLibraryFileRecordsTheObjectFile) {
  const std::string dir = Dir("libs");
  Write_Temp_File("libs/main.ali", "V \"x\"\n");
  Osint::Append_Library_Dir(dir);
  const auto file = Osint::Read_Library_File(Name("main.ali"), true);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(std::string("V \"x\"\n") + Sinput::End_Of_File_Char, file->Text);
  EXPECT_EQ(dir + "main.ali", Text(Osint::Current_Library_File));
  EXPECT_EQ(dir + "main.o", Text(Osint::Current_Object_File));
  EXPECT_FALSE(Osint::Read_Library_File(Name("none.ali"), false).has_value());
  EXPECT_EXIT(Osint::Read_Library_File(Name("none.ali"), true), testing::ExitedWithCode(4),
              ": Cannot find: none.ali\n");
  Options::Settings.Search_Flags.Check_Object_Consistency = true;
  EXPECT_EXIT(Osint::Read_Library_File(Name("main.ali"), true), testing::ExitedWithCode(4),
              ": Cannot find: " + dir + "main.o\n");
}

TEST_F(OsintSearch, CheckedOutputWritesOrStopsWithDiskFull) {
  const std::string path = Temp_Directory() + "/out.txt";
  // Create_Output_File takes its name from the work buffer, so the length is reset before the path
  // is appended.
  Namet::Work_Length = 0;
  Namet::Append_Text(path);
  ASSERT_GE(Osint::Create_Output_File(Osint::Output_Mode::TEXT), 0);
  // Write_Line_Checked ends the line and Write_Checked does not, giving "first\nsecond" in the
  // file.
  Osint::Write_Line_Checked("first");
  Osint::Write_Checked("second");
  std::optional<std::string> written;
  {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    char buffer[64] = {};
    written = std::string(buffer, std::fread(buffer, 1, sizeof buffer, f));
    std::fclose(f);
  }
  EXPECT_EQ("first\nsecond", *written);

  // A link to the full device: the write fails, the name is printed as
  // stored (whatever letters it holds) and the link is removed.
  for (std::string_view simple : {"vdx_full_link_", "Users_full_", "Quota_Full_"}) {
    const std::string full =
        Temp_Directory() + "/" + std::string(simple) + std::to_string(::getpid());
    SCOPED_TRACE(full);
    ASSERT_EQ(0, ::symlink("/dev/full", full.c_str()));
    Namet::Work_Length = 0;
    Namet::Append_Text(full);
    const int descriptor = Osint::Create_Output_File(Osint::Output_Mode::BINARY);
    EXPECT_EXIT(
        {
          Console::Use_Error_Stream();
          Osint::Write_Line_Checked("x");
        },
        testing::ExitedWithCode(4), "^error: disk full writing " + full + "\n$");
    struct stat info;
    // lstat failing shows the link was removed before the stop.
    EXPECT_NE(0, ::lstat(full.c_str(), &info));
    ::close(descriptor);
    ::unlink(full.c_str());
  }

  Namet::Work_Length = 0;
  // A path whose directories do not exist cannot be created, and creating it stops with the name
  // in the message.
  Namet::Append_Text(Temp_Directory() + "/no/such/dir/out");
  EXPECT_EXIT(Osint::Create_Output_File(Osint::Output_Mode::TEXT), testing::ExitedWithCode(4),
              ": Cannot create: " + Temp_Directory() + "/no/such/dir/out\n");
}

// Directory_Of keeps the final separator and gives "./" without one. Without_Suffix drops only the
// last dot part, and a name whose only dot is its first character keeps it. Object_Name_Of swaps
// .ali for .o and keeps the directory.
TEST_F(OsintSearch, NameOperations) {
  struct Case {
    std::string_view operation, name, result;
  };
  const Case Cases[] = {
      {"Directory_Of", "a/b/c.adb", "a/b/"},   {"Directory_Of", "c.adb", "./"},
      {"Without_Directory", "a/b/c.adb", "c.adb"}, {"Without_Directory", "c.adb", "c.adb"},
      {"Without_Suffix", "a.b.c", "a.b"},      {"Without_Suffix", ".profile", ".profile"},
      {"Without_Suffix", "plain", "plain"},    {"Object_Name_Of", "main.ali", "main.o"},
      {"Object_Name_Of", "d/x.ali", "d/x.o"},  {"Executable_File_Name", "main", "main"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + std::string(c.name));
    const Namet::Name_Ref n = Name(c.name);
    Namet::Name_Ref result = Namet::Null_Name;
    if (c.operation == "Directory_Of") result = Osint::Directory_Of(n);
    if (c.operation == "Without_Directory") result = Osint::Without_Directory(n);
    if (c.operation == "Without_Suffix") result = Osint::Without_Suffix(n);
    if (c.operation == "Object_Name_Of") result = Osint::Object_Name_Of(n);
    if (c.operation == "Executable_File_Name") result = Osint::Executable_File_Name(n);
    EXPECT_EQ(c.result, Text(result));
  }
  EXPECT_EQ("main.adb", Text(Osint::Name_With_Suffix(Name("main"), ".adb")));
  EXPECT_EQ(Namet::Null_Name, Osint::Executable_File_Name(Namet::Null_Name));
  // The library name is turned into an -l linker switch with extra text added after it.
  EXPECT_EQ("-lzemc-3.4", Osint::Library_Switch_For("zemc"));
  Start_With(Osint::Dos_Host);
  // On the host with executable suffixes, .exe is appended even when the name already ends in it.
  EXPECT_EQ("x.exe.exe", Text(Osint::Executable_File_Name(Name("x.exe"))));
}

// The simple command name is kept up to and including its last '-' and put in front of the tool:
// "i586-pc-vdx2make" gives "i586-pc-" plus "ld". Without a dash the tool name is bare.
TEST_F(OsintSearch, ToolNameForKeepsTheCommandPrefixUpToItsLastDash) {
  Osint::Set_Command_Argument("/opt/bin/i586-pc-vdx2make");
  EXPECT_EQ("i586-pc-ld", Osint::Tool_Name_For("ld"));
  Osint::Set_Command_Argument("/opt/bin/vdx2make");
  EXPECT_EQ("ld", Osint::Tool_Name_For("ld"));
}

// The directory above a lib or bin component is returned, matched in any case and taken nearest
// the end, as "/opt/kit/lib/x/bin/tool" shows. "sbin" does not match, and a name without a
// directory gives "".
TEST_F(OsintSearch, InstallDirOfNeedsLibOrBinWellBeforeTheEnd) {
  struct Case {
    std::string_view path, dir;
  };
  constexpr Case Cases[] = {
      {"/usr/local/bin/vdx2make", "/usr/local/"},
      {"C:/KIT/BIN/VDX2MAKE.EXE", "C:/KIT/"},
      {"/opt/kit/lib/x/bin/tool", "/opt/kit/lib/x/"},
      {"/usr/bin/x", ""},  // the separator must stand more than 5 characters before the end
      {"/usr/sbin/vdx2make", ""},
      {"vdx2make", ""},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.dir, Osint::Install_Dir_Of(c.path));
  }
}

// The installation base found from the command, "/opt/kit", becomes Base_Prefix, and the default
// include, object and search directories are built under it.
TEST_F(OsintSearch, DefaultDirectoriesFollowTheInstallation) {
  Osint::Set_Command_Argument("/opt/kit/bin/vdx2make");
  EXPECT_EQ("/opt/kit/lib/zemc/djgpp/3.46/adainclude/", Default_Paths::Include_Directory());
  EXPECT_EQ("/opt/kit/lib/zemc/djgpp/3.46/adalib/", Default_Paths::Object_Directory());
  EXPECT_EQ("/opt/kit/lib/zemc/djgpp/3.46/", Default_Paths::Search_Prefix());
  EXPECT_EQ("i586-pc-msdosdjgpp/", Default_Paths::Target_Text());
  EXPECT_EQ("/opt/kit", Install_Prefix::Base_Prefix);
  EXPECT_EQ("/other/x", Osint::Relocate_Default_Dir("/dev/env/DJDIR/", "/other/x"));
}

// A start-up forgets the installation an earlier run found: the next run
// relocates from the compiled-in base again.
TEST_F(OsintSearch, StartUpForgetsTheInstallationFound) {
  ::setenv("ZEMC_ROOT", "/moved", 1);
  // ZEMC_ROOT does not change Default_Paths, which follow the installation found from the command.
  Osint::Set_Command_Argument("/opt/kit/bin/vdx2make");
  EXPECT_EQ("/opt/kit/lib/zemc/djgpp/3.46/adainclude/", Default_Paths::Include_Directory());
  EXPECT_EQ("/opt/kit", Install_Prefix::Base_Prefix);
  // After a restart, a command in sbin finds no installation, so Base_Prefix falls back to the
  // compiled-in default. The relocated source prefix then follows ZEMC_ROOT.
  Host_Test_Support::Start_Up_Host_Units();
  Osint::Set_Command_Argument("/usr/sbin/vdx2make");
  EXPECT_EQ(Install_Prefix::Default_Base_Prefix, Install_Prefix::Base_Prefix);
  EXPECT_EQ("/moved/lib/zemc/djgpp/3.46/adainclude/", Osint::Default_Source_Prefix());
}

// A command with no directory is searched along PATH. The nonexistent first entry is skipped and
// the hit in inst/bin makes inst/ the installation. A command found nowhere gives "".
TEST_F(OsintSearch, TheCommandIsLookedUpAlongPathWhenItHasNoDirectory) {
  const std::string bin = Dir("inst") + "bin/";
  ::mkdir(bin.c_str(), 0777);
  Write_Temp_File("inst/bin/vdxtool", "");
  Set_Path("/nonexistent:" + bin);
  Osint::Set_Command_Argument("vdxtool");
  EXPECT_EQ(Dir("inst"), Osint::Install_Dir_Of_Command());
  Osint::Set_Command_Argument("vdxtool-unknown");
  EXPECT_EQ("", Osint::Install_Dir_Of_Command());
}

// ZEMC_ROOT moves only the Osint default prefixes. Default_Paths still follow the installation
// found from the command.
TEST_F(OsintSearch, DefaultPrefixesAreRelocatedThroughTheKey) {
  Osint::Set_Command_Argument("/opt/kit/bin/vdx2make");
  ::setenv("ZEMC_ROOT", "/moved", 1);
  EXPECT_EQ("/opt/kit/lib/zemc/djgpp/3.46/adainclude/", Default_Paths::Include_Directory());
  EXPECT_EQ("/moved/lib/zemc/djgpp/3.46/adainclude/", Osint::Default_Source_Prefix());
  EXPECT_EQ("/moved/lib/zemc/djgpp/3.46/adalib/", Osint::Default_Object_Prefix());
}

}  // namespace
