#include "vdxcmd.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common_test_support.h"
#include "osint.h"
#include "vdxcmd_internal.h"

namespace {

// Each test starts from a freshly started vdxcmd, without an argument 0
// (set first, as main sets it; the start-up keeps it).
class VdxcmdTest : public testing::Test {
 protected:
  void SetUp() override {
    Osint::Set_Command_Argument(nullptr);
    Vdxcmd::Start_Up();
  }
};
using VdxcmdDeathTest = VdxcmdTest;

struct Text_Case {
  std::string_view input, expected;
};

TEST_F(VdxcmdTest, ForwardSlashFormTurnsAndCollapsesSeparators) {
  constexpr Text_Case Cases[] = {
      {"", ""},
      {"c:\\work\\demo\\", "c:/work/demo/"},
      {"a//b\\\\/c", "a/b/c"},
      {"//", "/"},
      {"\\dos", "/dos"},
      {"a b/./..", "a b/./.."},
  };
  for (const Text_Case& c : Cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.expected, Vdxcmd::Forward_Slash_Form(c.input));
  }
}

TEST_F(VdxcmdTest, NormalisedJoinReadsDirectoryAndPathAsOnePath) {
  struct Case {
    std::string_view directory, path, expected;
  };
  constexpr Case Cases[] = {
      {"c:/work/demo/", "src", "c:/work/demo/src"},
      {"c:/work/demo", "src", "c:/work/demo/src"},
      {"c:/work/demo/", "../lib/", "c:/work/lib/"},
      {"c:/work/demo/", "./obj", "c:/work/demo/obj"},
      {"c:/work/demo/", "src\\sub", "c:/work/demo/src\\sub"},  // '\' is no separator yet
      {"c:/work/demo/", "src//", "c:/work/demo/src/"},
      {"c:/work/demo/", "src/.", "c:/work/demo/src"},
      {"c:/work/demo/", "./", "c:/work/demo/"},
      {"c:/work/demo/", ".", "c:/work/demo"},
      {"c:/work/demo/", "..", "c:/work"},
      {"/a", "..", "/"},
      {"/", ".", "/"},
      {"/a", "", ""},
      // The directory's own "." and ".." count like the path's.
      {"/w/prj/.", "../gen", "/w/gen"},
      {"/w/prj/.", "../lib/src", "/w/lib/src"},
      {"/w/prj/..", "gen", "/w/gen"},
      {"/w/app/../lib", "../../shared", "/shared"},
      {"/a//b/./", "c", "/a/b/c"},
      {"/a/./b", "x", "/a/b/x"},
      // Nothing above the root of an absolute path.
      {"/", "../../x", "/x"},
      {"/a//", "../..", "/"},
      {"c:/w", "../../..", "c:/"},
      {"c:/", "../x", "c:/x"},
      {"c:/work/demo/", "a/../../..", "c:/"},
      {"c:/work/demo/", "../../../x", "c:/x"},
      // A relative directory keeps a relative result.
      {"rel", "../x", "x"},
      {"rel/a", "../../../x", "../x"},
      {"rel", "../..", ".."},
      {"rel", "..", "."},
      {"../up", "../../x/", "../../x/"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(std::string(c.directory) + " + " + std::string(c.path));
    EXPECT_EQ(c.expected, Vdxcmd::Normalised_Join(c.directory, c.path));
  }
}

TEST_F(VdxcmdTest, NormalisedJoinHasNoStepLimit) {
  std::string path;
  for (int i = 0; i < 1000; ++i) path += "d/";
  for (int i = 0; i < 999; ++i) path += "../";
  EXPECT_EQ("/base/d/", Vdxcmd::Normalised_Join("/base", path));
}

TEST_F(VdxcmdTest, AbsoluteFormJoinsRelativePathsOnly) {
  constexpr Text_Case Cases[] = {
      {"src", "c:/work/demo/src"},
      {"../lib/", "c:/work/lib/"},
      {"./obj", "c:/work/demo/obj"},
      {"src\\sub", "c:/work/demo/src/sub"},
      {"d:/other", "d:/other"},
      {"d:\\other\\\\x", "d:/other/x"},
      {"\\dos", "c:/work/demo/dos"},
      {"a b", "c:/work/demo/a b"},
      {"src\\**", "c:/work/demo/src/**"},
  };
  for (const Text_Case& c : Cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.expected, Vdxcmd::Absolute_Form("c:/work/demo/", c.input));
  }
}

TEST_F(VdxcmdTest, PrefixIsTheTextBeforeTheFinalBinDirectory) {
  constexpr Text_Case Cases[] = {
      {"c:/tools/bin/vdxcmd.exe", "c:/tools"},
      {"/usr/local/bin/vdxcmd", "/usr/local"},
      {"/a/bin/x", "/a"},
      {"/bin/vdxcmd", ""},  // nothing before "/bin/"
      {"c:/tools/BIN/vdxcmd.exe", ""},
      {"c:\\tools\\bin/vdxcmd.exe", ""},
      {"/opt/bin/sub/vdxcmd", ""},
      {"/opt/xbin/vdxcmd", ""},
      {"vdxcmd", ""},
      {"", ""},
  };
  for (const Text_Case& c : Cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.expected, Vdxcmd::Prefix_Of_Program(c.input));
  }
}

TEST_F(VdxcmdTest, DependencyTargetTextUsesTheSimpleName) {
  constexpr Text_Case Cases[] = {
      {"obj/foo.d", " foo.d: "},
      {"obj\\Foo.D", " Foo.D: "},
      {"foo.d", " foo.d: "},
      {"c:foo.d", " foo.d: "},
      {"c:", " c:: "},
      {"obj/..", " : "},
      {"obj/", " : "},
  };
  for (const Text_Case& c : Cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.expected, Vdxcmd::Dependency_Target_Text(c.input));
  }
}

TEST_F(VdxcmdTest, RewrittenDependenciesInBothModes) {
  struct Case {
    std::string_view suffix, bytes;
    bool append;
    std::string_view expected;
  };
  constexpr Case Cases[] = {
      {".o", "foo.o: foo.c foo.h \\\n  bar.h\n", false,
       "foo.o foo.d: foo.c foo.h \\\n  bar.h\n\n\n"},
      {".o", "foo.o: foo.c foo.h \\\n  bar.h\n", true, "foo.c foo.h \\\n  bar.h:\n\n\n"},
      {".o", "a.o b.o: x.c", false, "a.o b.o foo.d: x.c\n"},
      {".o", "a.o: b.o: x.c", false, "a.o: b.o foo.d: x.c\n"},
      {".o", "a.o: x.c", true, "\nx.c:\n"},
      {".o", "a.o: x.c\r\n\r\nb.o: y.c\r\n", false, "a.o foo.d: x.c\nb.o foo.d: y.c\n\n\n"},
      {".o", "# comment\n", false, "# comment\n\n\n"},
      {".o", "", false, ""},
      {".o", "", true, ""},
      {".o", "x", true, "\nx\n"},  // no match: the line itself, then its line end
      {"(", "a(: x", false, "a( foo.d: x\n"},    // the suffix is plain text
      {".*", "a.o: x", false, "a.o: x\n"},
      {"", "a: x", false, "a foo.d: x\n"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(std::string(c.bytes) + (c.append ? " (append)" : ""));
    EXPECT_EQ(c.expected, Vdxcmd::Rewritten_Dependencies(c.suffix, "obj/foo.d", c.bytes, c.append));
  }
}

// Stand-ins for the status records of other hosts: one with macOS's
// members, and one with whole seconds only. Here st_atime and st_mtime are
// macros naming the seconds of st_atim and st_mtim; they are set aside so
// that they name the stand-in's own members, as in Time_Stamps_Of.
struct Darwin_Status {
  timespec st_atimespec, st_mtimespec;
};
#pragma push_macro("st_atime")
#pragma push_macro("st_mtime")
#undef st_atime
#undef st_mtime
struct Seconds_Only_Status {
  time_t st_atime, st_mtime;
};
#pragma pop_macro("st_mtime")
#pragma pop_macro("st_atime")

bool Same_Time(const timespec& expected, const timespec& time) {
  return time.tv_sec == expected.tv_sec && time.tv_nsec == expected.tv_nsec;
}

TEST_F(VdxcmdTest, TimeStampsAreReadAsFinelyAsTheStatusRecordHoldsThem) {
  const timespec access{1014815167, 987654321};
  const timespec modification{981173106, 123456789};
  const std::array<timespec, 2> darwin =
      Vdxcmd::Internal::Time_Stamps_Of(Darwin_Status{access, modification});
  EXPECT_TRUE(Same_Time(access, darwin[0]) && Same_Time(modification, darwin[1]));
  const std::array<timespec, 2> seconds =
      Vdxcmd::Internal::Time_Stamps_Of(Seconds_Only_Status{access.tv_sec, modification.tv_sec});
  EXPECT_TRUE(Same_Time({access.tv_sec, 0}, seconds[0]) &&
              Same_Time({modification.tv_sec, 0}, seconds[1]));
  // This host's own record, from a file given both times.
  const Common_Test::Scratch_Directory scratch;
  VDX_SKIP_WITHOUT_SCRATCH(scratch);
  const std::string path = scratch / "f";
  std::ofstream(path) << "f";
  const timespec times[2] = {access, modification};
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
  struct stat status {};
  ASSERT_EQ(0, stat(path.c_str(), &status));
  const std::array<timespec, 2> host = Vdxcmd::Internal::Time_Stamps_Of(status);
  EXPECT_TRUE(Same_Time(access, host[0]) && Same_Time(modification, host[1]));
}

std::string File_Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Directory_Entries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* d = opendir(directory.c_str());
  if (d == nullptr) return names;
  while (dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  return names;
}

// Runs deps with files limited to size bytes and ends with its status;
// SIGXFSZ ignored turns the signal into a failed write.
[[noreturn]] void Rewrite_Under_Size_Limit(const std::string& path, bool append, rlim_t size) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{size, size};
  setrlimit(RLIMIT_FSIZE, &limit);
  std::exit(Vdxcmd::Rewrite_Dependency_File(".o", path, append));
}

// A write that stops part-way, as on a full disk (here through the file
// size limit): in both modes the file keeps its old bytes, nothing else is
// left beside it, and one line names the file and the cause.
TEST_F(VdxcmdDeathTest, FailedWriteKeepsTheOldFile) {
  const Common_Test::Scratch_Directory scratch;
  VDX_SKIP_WITHOUT_SCRATCH(scratch);
  const std::string& directory = scratch.Path;
  const std::string path = scratch / "big.d";
  std::string old_text;
  for (int line = 1; line <= 3500; line++) {
    old_text += "obj" + std::to_string(line) + ".o: src" + std::to_string(line) + ".c \\\n";
  }
  for (bool append : {false, true}) {
    SCOPED_TRACE(append ? "append" : "rewrite");
    std::ofstream(path, std::ios::binary) << old_text;
    EXPECT_EXIT(Rewrite_Under_Size_Limit(path, append, old_text.size() + 100),
        testing::ExitedWithCode(2), ": cannot rewrite \"" + path + "\": File too large\n$");
    const std::string now = File_Text(path);
    EXPECT_TRUE(now == old_text) << "the file now holds " << now.size() << " bytes, not the old "
                                 << old_text.size();
    EXPECT_EQ(std::vector<std::string>{"big.d"}, Directory_Entries(directory));
  }
}

// main gives argument 0 before the start-up, which keeps it: a stop, one
// for exhausted memory at the start included, names the program.
TEST_F(VdxcmdDeathTest, AStopNamesTheProgramGivenBeforeTheStartUp) {
  EXPECT_EXIT(
      {
        Osint::Set_Command_Argument("/usr/local/bin/VdxCmd");
        Vdxcmd::Start_Up();
        Vdxcmd::Stop_Unexpected("std::bad_alloc");
      },
      testing::ExitedWithCode(1), "vdxcmd: std::bad_alloc\n$");
}

}  // namespace
