/*
 * Tests the host path helpers of Osint with gtest: recognising absolute paths, checking regular
 * files, lexical normalisation, physical resolution through symbolic links, the once-per-run
 * memory of looked-at entries, the current directory and its fatal stop, name entry, and Latin-1
 * lower-casing. SetUp runs before every test and restarts the host units, so no test sees entries
 * remembered by an earlier one. Trees are built under Temp_Directory with Write_Temp_File and
 * symlink. Expected physical paths come from realpath, so they still match when the scratch
 * directory is itself reached through a link.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host_test_support.h"
#include "namet.h"
#include "osint.h"

namespace {

// One input and the text the function under test must return for it; both are views over literals,
// so the arrays of cases can be constexpr.
struct Text_Case {
  std::string_view input, expected;
};

class OsintPaths : public testing::Test {
 protected:
  // The skip check comes before start-up, so a host without scratch space never starts the units;
  // each test then begins with empty tables.
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    Host_Test_Support::Start_Up_Host_Units();
  }

  // The directory as the system resolves it.
  static std::string Real(const std::string& path) {
    // Returns an empty string when realpath fails, which is why callers assert that the result is
    // not empty before comparing against it.
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) == nullptr ? std::string() : std::string(resolved);
  }
};

// A slash or a letter followed by a colon counts as absolute; a backslash, a digit before the
// colon, a lone letter and the empty string do not.
TEST_F(OsintPaths, AbsolutePathsStartWithSlashOrDriveLetter) {
  EXPECT_TRUE(Osint::Is_Absolute_Path("/x"));
  EXPECT_TRUE(Osint::Is_Absolute_Path("c:"));
  EXPECT_TRUE(Osint::Is_Absolute_Path("Z:foo"));
  EXPECT_FALSE(Osint::Is_Absolute_Path("\\dos"));
  EXPECT_FALSE(Osint::Is_Absolute_Path("1:x"));
  EXPECT_FALSE(Osint::Is_Absolute_Path("c"));
  EXPECT_FALSE(Osint::Is_Absolute_Path(""));
}

TEST_F(OsintPaths, RegularFilesOnly) {
  const std::string file = Host_Test_Support::Write_Temp_File("regular/file.txt", "x");
  const std::string link = Host_Test_Support::Temp_Directory() + "/regular/link.txt";
  ::unlink(link.c_str());
  // The old link is unlinked first so that symlink cannot fail with EEXIST. The relative target is
  // resolved inside regular/, next to file.txt.
  ASSERT_EQ(0, ::symlink("file.txt", link.c_str())) << std::strerror(errno);
  EXPECT_TRUE(Osint::Is_Regular_File(file));
  // The link is followed, so a link to a regular file counts as one.
  EXPECT_TRUE(Osint::Is_Regular_File(link));
  EXPECT_FALSE(Osint::Is_Regular_File(Host_Test_Support::Temp_Directory() + "/regular"));
  EXPECT_FALSE(Osint::Is_Regular_File(file + ".missing"));
  EXPECT_FALSE(Osint::Is_Regular_File(""));
}

TEST_F(OsintPaths, LexicallyNormalResolvesDotsWithoutTheDisk) {
  // Each expected form is normalised again at the end of the loop, so every expected text must
  // come back unchanged. A ".." that cannot be cancelled stays in a relative path ("a/../../x"
  // gives "../x") but is dropped at a root ("/.." gives "/"). An empty result becomes ".", and
  // "c:" acts as a root.
  constexpr Text_Case Cases[] = {
      {"/a/./b//c/../d.vdx", "/a/b/d.vdx"},
      {"//a//", "/a"},
      {"/../a", "/a"},
      {"/", "/"},
      {"/..", "/"},
      {"/w/prj/./../gen", "/w/gen"},
      {"/w/app/../lib/../../shared", "/shared"},
      {"c:/a/../../b", "c:/b"},
      {"c:/w/../../..", "c:/"},
      {"c:", "c:"},
      {"a/b/../c/", "a/c"},
      {"a/../../x", "../x"},
      {"../../x", "../../x"},
      {"a/..", "."},
      {"./", "."},
      {"x\\..\\y", "x\\..\\y"},  // '\' separates nothing on this host
  };
  for (const Text_Case& c : Cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.expected, Osint::Lexically_Normal(c.input));
    EXPECT_EQ(c.expected, Osint::Lexically_Normal(c.expected));
  }
}

// A directory reached through a link and ".." is the directory the system
// reaches, where the lexical form would name another one; the file name
// stays as written, even when it is a link itself; a relative path starts
// at the current directory.
TEST_F(OsintPaths, PhysicalPathResolvesTheDirectoryOnly) {
  const std::string top = Host_Test_Support::Temp_Directory() + "/physical";
  Host_Test_Support::Write_Temp_File("physical/real/app/app.vdx", "");
  Host_Test_Support::Write_Temp_File("physical/real/lib/lib.vdx", "");
  ::mkdir((top + "/w").c_str(), 0777);
  ASSERT_EQ(0, ::symlink("../real/app", (top + "/w/app").c_str())) << std::strerror(errno);
  ASSERT_EQ(0, ::symlink("lib.vdx", (top + "/real/lib/alias.vdx").c_str())) << std::strerror(errno);
  // The physical form of real/ is computed by the system, so a temporary directory reached through
  // links still compares equal.
  const std::string real = Real(top + "/real");
  ASSERT_FALSE(real.empty());
  // w/app leads to real/app, and ".." then leads to real, so the result is real/lib/lib.vdx; the
  // lexical form would have named w/lib, which does not exist.
  EXPECT_EQ(real + "/lib/lib.vdx", Osint::Physical_Regular_File(top + "/w/app/../lib/lib.vdx"));
  EXPECT_EQ(real + "/app/app.vdx", Osint::Physical_Regular_File(top + "/w/app/./app.vdx"));
  // The link alias.vdx is kept by its own name and is not replaced by lib.vdx.
  EXPECT_EQ(real + "/lib/alias.vdx", Osint::Physical_Regular_File(top + "/real/lib/alias.vdx"));

  char saved[PATH_MAX];
  ASSERT_NE(nullptr, ::getcwd(saved, sizeof saved));
  ASSERT_EQ(0, ::chdir((top + "/w").c_str()));
  // The relative path starts at w, the current directory, and passes through the app link.
  EXPECT_EQ(real + "/app/app.vdx", Osint::Physical_Regular_File("app/app.vdx"));
  EXPECT_EQ("", Osint::Physical_Regular_File("x.vdx"));
  Host_Test_Support::Write_Temp_File("physical/w/y.vdx", "");
  // y.vdx was never looked at before it was written, so it is found even though it was created in
  // the middle of the run.
  EXPECT_EQ(Real(top + "/w") + "/y.vdx", Osint::Physical_Regular_File("y.vdx"));
  // The starting directory is restored so that later tests resolve relative paths as before.
  ASSERT_EQ(0, ::chdir(saved));
}

// The regular file a path names, known by its physical directory: links to
// directories (relative, absolute, chained) and ".." after them lead where
// the system leads; anything that is no regular file gives "".
TEST_F(OsintPaths, PhysicalRegularFileFollowsTheSystemsWalk) {
  const std::string top = Host_Test_Support::Temp_Directory() + "/walk";
  Host_Test_Support::Write_Temp_File("walk/real/app/app.vdx", "");
  Host_Test_Support::Write_Temp_File("walk/real/lib/lib.vdx", "");
  ::mkdir((top + "/w").c_str(), 0777);
  ASSERT_EQ(0, ::symlink("../real/app", (top + "/w/app").c_str())) << std::strerror(errno);
  ASSERT_EQ(0, ::symlink((top + "/w/app").c_str(), (top + "/w/chain").c_str()))
      << std::strerror(errno);
  ASSERT_EQ(0, ::symlink("lib.vdx", (top + "/real/lib/alias.vdx").c_str())) << std::strerror(errno);
  ASSERT_EQ(0, ::symlink("gone.vdx", (top + "/real/lib/dangling.vdx").c_str()))
      << std::strerror(errno);
  const std::string real = Real(top + "/real");
  ASSERT_FALSE(real.empty());
  // The chain link is absolute and leads to another link, yet ".." after it still reaches real.
  // The dangling link, a directory, an empty name, a trailing "..", and a path through a file or a
  // missing directory all give "".
  const struct {
    std::string path, expected;
  } cases[] = {
      {top + "/w/app/../lib/lib.vdx", real + "/lib/lib.vdx"},
      {top + "/w/chain/../lib/./lib.vdx", real + "/lib/lib.vdx"},
      {top + "/w/chain/app.vdx", real + "/app/app.vdx"},
      {top + "//real/lib/alias.vdx", real + "/lib/alias.vdx"},
      {top + "/w/../w/app/../app/app.vdx", real + "/app/app.vdx"},
      {top + "/real/lib/dangling.vdx", ""},
      {top + "/real/lib", ""},
      {top + "/real/lib/", ""},
      {top + "/real/lib/..", ""},
      {top + "/real/lib/lib.vdx/../lib.vdx", ""},
      {top + "/missing/../real/lib/lib.vdx", ""},
      {top + "/w/app/../missing.vdx", ""},
  };
  // The second round is answered from remembered entries and must agree with the first.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path);
      EXPECT_EQ(c.expected, Osint::Physical_Regular_File(c.path));
    }
  }
}

// A run looks at each file and directory once: what changes afterwards is
// seen after the next start-up only.
TEST_F(OsintPaths, PhysicalRegularFileLooksOncePerRun) {
  const std::string top = Host_Test_Support::Temp_Directory() + "/once";
  Host_Test_Support::Write_Temp_File("once/real/a.vdx", "");
  const std::string file = top + "/real/b.vdx";
  EXPECT_EQ("", Osint::Physical_Regular_File(file));
  Host_Test_Support::Write_Temp_File("once/real/b.vdx", "");
  // b.vdx was remembered as missing at the first call, so writing it does not change the answer
  // within the same run.
  EXPECT_EQ("", Osint::Physical_Regular_File(file));
  Host_Test_Support::Start_Up_Host_Units();
  // Start-up forgets the entries, so the new file is now found.
  EXPECT_EQ(Real(top + "/real") + "/b.vdx", Osint::Physical_Regular_File(file));
}

// Run in a child: the current directory, made in `scratch`, is removed from
// under it.
void Read_Deleted_Directory(const Common_Test::Scratch_Directory& scratch,
                            Osint::Directory_Failure_Stop stop) {
  const std::string dir = scratch / "gone";
  // Exit code 99 makes a failed set-up distinguishable from every code the death tests expect.
  if (::mkdir(dir.c_str(), 0777) != 0 || ::chdir(dir.c_str()) != 0 || ::rmdir(dir.c_str()) != 0) {
    std::exit(99);
  }
  (void)Osint::Current_Directory(stop);
  // This exit is reached only if Current_Directory returns instead of stopping.
  std::exit(0);
}

[[noreturn]] void Stop_With_Status_1(std::string_view message) {
  // The message is written without a newline. The exit code is 1 only if the whole message was
  // written, which the anchored pattern below then checks.
  const bool written = ::write(2, message.data(), message.size()) == ssize_t(message.size());
  std::_Exit(written ? 1 : 2);
}

TEST_F(OsintPaths, CurrentDirectoryThatCannotBeReadIsFatal) {
  const Common_Test::Scratch_Directory scratch;
  VDX_SKIP_WITHOUT_SCRATCH(scratch);
  // Without a stop function, the run ends with status 4 and a line that ends in the message after
  // a ": " prefix.
  EXPECT_EXIT(Read_Deleted_Directory(scratch, nullptr), testing::ExitedWithCode(4),
              ": cannot read the current directory: No such file or directory\n$");
  // The given stop receives the bare message, with no prefix and no newline.
  EXPECT_EXIT(Read_Deleted_Directory(scratch, Stop_With_Status_1), testing::ExitedWithCode(1),
              "^cannot read the current directory: No such file or directory$");
}

TEST_F(OsintPaths, CurrentDirectoryHasNoFinalSeparator) {
  const Common_Test::Scratch_Directory scratch;
  VDX_SKIP_WITHOUT_SCRATCH(scratch);
  const std::string made = scratch / "here";
  ASSERT_EQ(0, ::mkdir(made.c_str(), 0777));
  const std::string expected = Real(made);
  ASSERT_FALSE(expected.empty());
  char saved[PATH_MAX];
  ASSERT_NE(nullptr, ::getcwd(saved, sizeof saved));
  // The directory is entered with a trailing slash; the answer must still end without one.
  ASSERT_EQ(0, ::chdir((made + "/").c_str()));
  const std::string found = Osint::Current_Directory();
  ASSERT_EQ(0, ::chdir(saved));
  EXPECT_EQ(expected, found);
  ASSERT_EQ(0, ::chdir("/"));
  // The root is the only directory that keeps its separator.
  EXPECT_EQ("/", Osint::Current_Directory());
  ASSERT_EQ(0, ::chdir(saved));
}

TEST_F(OsintPaths, EnterNameCutsATextLongerThanTheBuffer) {
  const std::string long_text(Namet::Max_Work_Length + 100, 'a');
  const Namet::Name_Ref name = Osint::Enter_Name(long_text);
  // Text beyond Max_Work_Length is dropped, not rejected.
  EXPECT_EQ(long_text.substr(0, Namet::Max_Work_Length), Namet::Text_Of(name));
  // The same text gives the same name whether it is passed as a view or as a std::string.
  EXPECT_EQ(Osint::Enter_Name("lib"), Osint::Enter_Name(std::string("lib")));
}

TEST_F(OsintPaths, LatinOneLowerCase) {
  // Only letters change; the last two cases check bytes above 127, some of which must pass through
  // unchanged.
  constexpr Text_Case Cases[] = {
      {"ABC xyz 09_", "abc xyz 09_"},
      {"\xC0\xC9\xD6\xD7\xD8\xDE\xDF", "\xE0\xE9\xF6\xD7\xF8\xFE\xDF"},
      {"\xE0\xFF\xBF", "\xE0\xFF\xBF"},
  };
  for (const Text_Case& c : Cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.expected, Osint::Latin_1_Lower_Text(c.input));
  }
}

}  // namespace
