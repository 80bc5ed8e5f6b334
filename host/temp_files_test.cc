/*
 * Tests the temporary-file unit: which TMPDIR values are kept and how they are normalized, where
 * Create_In_Temp_Dir puts its files and when it announces the directory. It also covers how
 * Replace_File sets permission bits, passes over a taken temporary name and leaves nothing behind
 * when a step fails. The fixture saves TMPDIR before each test and restores it, and the unit's
 * directory, afterwards.
 */
#include "temp_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "host_test_support.h"
#include "options.h"

namespace {

using Common_Test::Captured_Text;

class TempFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // Saved first, so the value TearDown puts back is the one from before the test.
    if (const char* value = std::getenv("TMPDIR")) saved_ = value;
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    Host_Test_Support::Start_Up_Host_Units();
    Common_Test::Capture_Console();
  }
  void TearDown() override {
    Console::Remove_Line_Hook();
    Options::Settings.Verbose = false;
    if (saved_) {
      ::setenv("TMPDIR", saved_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    // Read again so that later tests see the directory from the restored TMPDIR and not a value
    // one test set.
    Temp_Files::Start_Up_Temporary_Directory();
  }
  static void Start_With(const char* tmpdir) {
    if (tmpdir == nullptr) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", tmpdir, 1);
    }
    Temp_Files::Start_Up_Temporary_Directory();
  }
  static std::string Real(const std::string& path) {
    char resolved[PATH_MAX];
    // A path that cannot be resolved gives a text that no expected name equals.
    return ::realpath(path.c_str(), resolved) != nullptr ? resolved : "<unresolved>";
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(TempFilesTest, OnlyAnAbsoluteTmpdirIsKeptNormalized) {
  const std::string link = Host_Test_Support::Temp_Directory() + "/tmp_link";
  ASSERT_EQ(0, ::symlink(Host_Test_Support::Temp_Directory().c_str(), link.c_str()))
      << std::strerror(errno);
  struct Case {
    const char* tmpdir;
    std::string kept;
  };
  // Unset, empty and relative values are dropped. /tmp goes through realpath, since it may itself
  // be a link. C:/TEMP and the missing directory cannot be resolved, so they are kept in lexical
  // form, with ./, a/.. and trailing slashes removed. The link resolves to the scratch directory
  // it points at.
  const Case Cases[] = {
      {nullptr, ""},
      {"", ""},
      {"tmp", ""},
      {"./tmp", ""},
      {"/tmp", Real("/tmp")},
      {"C:/TEMP", "C:/TEMP"},
      {"/no_such_dir_x/./a/../b//", "/no_such_dir_x/b"},
      {link.c_str(), Real(Host_Test_Support::Temp_Directory())},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.tmpdir == nullptr ? "unset" : c.tmpdir);
    Start_With(c.tmpdir);
    EXPECT_EQ(c.kept, Temp_Files::Temporary_Directory);
  }
}

TEST_F(TempFilesTest, FilesGoToTheTemporaryDirectoryAnnouncedOnce) {
  // The resolved path is used because the unit stores names normalized, so a comparison with an
  // unresolved path could fail.
  const std::string dir = Real(Host_Test_Support::Temp_Directory());
  Start_With(dir.c_str());
  Options::Settings.Verbose = true;
  const Temp_Files::Temp_File first = Temp_Files::Create_In_Temp_Dir();
  const Temp_Files::Temp_File second = Temp_Files::Create_In_Temp_Dir();
  // Two files are made but only one announcement line is written.
  EXPECT_EQ("TMPDIR = \"" + dir + "\"\n", Captured_Text());
  for (const Temp_Files::Temp_File& file : {first, second}) {
    ASSERT_GE(file.Descriptor, 0);
    const std::string name = Namet::Text_Of(file.Name);
    EXPECT_EQ(dir + "/", name.substr(0, dir.size() + 1));
    struct stat info;
    EXPECT_EQ(0, ::stat(name.c_str(), &info));
    EXPECT_EQ(1, ::write(file.Descriptor, "x", 1));
    ::close(file.Descriptor);
  }
  EXPECT_NE(first.Name, second.Name);
}

TEST_F(TempFilesTest, WithoutTmpdirFilesGoToTheCurrentDirectorySilently) {
  const std::string dir = Real(Host_Test_Support::Temp_Directory());
  Start_With(nullptr);
  // Verbose is on, so the empty capture shows that the announcement depends on TMPDIR and not on
  // -v.
  Options::Settings.Verbose = true;
  char previous[PATH_MAX];
  ASSERT_NE(nullptr, ::getcwd(previous, sizeof previous));
  ASSERT_EQ(0, ::chdir(dir.c_str()));
  const Temp_Files::Temp_File file = Temp_Files::Create_In_Temp_Dir();
  ASSERT_EQ(0, ::chdir(previous));
  ASSERT_GE(file.Descriptor, 0);
  ::close(file.Descriptor);
  // The name is an absolute path under the scratch directory even though the file was made through
  // the current directory, which the test has already left.
  EXPECT_EQ(dir + "/", Namet::Text_Of(file.Name).substr(0, dir.size() + 1));
  EXPECT_EQ("", Captured_Text());
}

TEST_F(TempFilesTest, AFileThatCannotBeMadeGivesNoName) {
  Start_With("/no_such_dir_for_temp_files");
  const Temp_Files::Temp_File file = Temp_Files::Create_In_Temp_Dir();
  EXPECT_EQ(-1, file.Descriptor);
  EXPECT_EQ(Namet::Null_Name, file.Name);
}

// --- Files replaced through a temporary file beside them

using Temp_Files::Replace_Failure;

// Names in sorted order, one per line, so any temporary file left behind shows up in the
// comparison.
std::string Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) listing += name + "\n";
  return listing;
}

std::string Text_Of_File(const std::string& name) {
  std::ifstream file(name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

mode_t Mode_Of(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(TempFilesTest, ReplacedFileGetsTheModeAskedForOrTheUmasksOne) {
  Common_Test::Scratch_Directory dir;
  VDX_SKIP_WITHOUT_SCRATCH(dir);
  // With umask 027 the default 0666 becomes 0640. "new" and "old" both get it: the old file's 0600
  // is replaced, not kept. 0664 is granted though the umask would clear its group-write and
  // other-read bits. 0400 still gets its text, since the file was opened for writing before its
  // bits were set.
  const mode_t previous = ::umask(027);
  std::ofstream(dir / "old") << "old text\n";
  ::chmod((dir / "old").c_str(), 0600);
  struct Case {
    std::string name;
    int mode;
    mode_t expected;
  };
  const Case Cases[] = {
      {"new", -1, 0640},
      {"old", -1, 0640},
      {"exact", 0664, 0664},  // wider than the umask allows
      {"private", 0400, 0400},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Replace_Failure::NONE,
              Temp_Files::Replace_File(dir / c.name, ".t.", "text\n", c.mode));
    EXPECT_EQ("text\n", Text_Of_File(dir / c.name));
    EXPECT_EQ(c.expected, Mode_Of(dir / c.name));
  }
  ::umask(previous);
  // Only the four targets are left; no .t. temporary file remains.
  EXPECT_EQ("exact\nnew\nold\nprivate\n", Listing(dir.Path));
}

TEST_F(TempFilesTest, TakenTemporaryNameIsPassedOver) {
  Common_Test::Scratch_Directory dir;
  VDX_SKIP_WITHOUT_SCRATCH(dir);
  // This is the first name Replace_File tries for this process. Taking it makes the next attempt,
  // .t.<pid>.1.tmp, the one that is written and renamed to f.
  const std::string taken = dir / (".t." + std::to_string(::getpid()) + ".tmp");
  std::ofstream(taken) << "someone else's\n";
  EXPECT_EQ(Replace_Failure::NONE, Temp_Files::Replace_File(dir / "f", ".t.", "text\n"));
  EXPECT_EQ("text\n", Text_Of_File(dir / "f"));
  EXPECT_EQ("someone else's\n", Text_Of_File(taken));
  EXPECT_EQ(".t." + std::to_string(::getpid()) + ".tmp\nf\n", Listing(dir.Path));
}

TEST_F(TempFilesTest, FailedReplacementLeavesNoTemporaryFile) {
  Common_Test::Scratch_Directory dir;
  VDX_SKIP_WITHOUT_SCRATCH(dir);
  std::filesystem::create_directories(dir / "d/inner");
  struct Case {
    std::string target;
    Replace_Failure failure;
    int error;
  };
  // A missing directory fails at creation with ENOENT. A directory as target fails the rename with
  // EISDIR. A 300-character name still leaves the temporary name short enough to create, but the
  // rename fails with ENAMETOOLONG.
  const Case Cases[] = {
      {dir / "missing/f", Replace_Failure::CREATE, ENOENT},
      {dir / "d", Replace_Failure::RENAME, EISDIR},
      {dir / std::string(300, 'n'), Replace_Failure::RENAME, ENAMETOOLONG},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.target);
    // Cleared so that only Replace_File can set the errno the case expects.
    errno = 0;
    EXPECT_EQ(c.failure, Temp_Files::Replace_File(c.target, ".t.", "text\n"));
    EXPECT_EQ(c.error, errno);
    EXPECT_EQ("d\n", Listing(dir.Path));
  }
}

}  // namespace
