#include "common_test_support.h"

#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(CLONE_NEWNS) && __has_include(<sys/mount.h>)
#include <sys/mount.h>
#define VDX_HAS_MOUNT_NAMESPACES 1
#endif

namespace {

// The failures and skips In_Child reports in this process while body runs
// in the child, kept instead of failing or skipping this test.
template <typename Body>
std::vector<testing::TestPartResult> Failures_Of(Body body) {
  testing::TestPartResultArray results;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    Common_Test::In_Child(body);
  }
  std::vector<testing::TestPartResult> failures;
  for (int i = 0; i < results.size(); ++i) failures.push_back(results.GetTestPartResult(i));
  return failures;
}

TEST(InChild, EachFailureComesBackAtItsFileAndLineWithItsValues) {
  const int expected_line = __LINE__ + 2;
  const auto failures = Failures_Of([] {
    EXPECT_EQ(1, 2) << "first";
    EXPECT_EQ(std::string("a"), "b") << "second";
    ADD_FAILURE() << "third";
  });
  ASSERT_EQ(3u, failures.size());
  EXPECT_EQ(std::string(__FILE__), failures[0].file_name());
  EXPECT_EQ(expected_line, failures[0].line_number());
  EXPECT_NE(std::string::npos, std::string(failures[0].message()).find("first"));
  EXPECT_EQ(expected_line + 1, failures[1].line_number());
  EXPECT_NE(std::string::npos, std::string(failures[1].message()).find("\"b\""));
  EXPECT_EQ(std::string("Failed\nthird"), failures[2].message());
}

TEST(InChild, AChildThatDoesNotComeBackSaysHowItEnded) {
  struct Case {
    void (*body)();
    const char* said;
  };
  const Case cases[] = {
      {[] { std::exit(4); }, "exited with status 4"},
      // An exit with status 0 halfway, as the programs' own exit routine
      // ends a run that succeeded, skips the rest of the body.
      {[] {
         std::exit(0);
         ADD_FAILURE() << "not reached";
       },
       "exited with status 0 before the end of its body"},
      {[] { ::_exit(0); }, "exited with status 0 before the end of its body"},
      {[] { std::abort(); }, "was ended by signal"},
      {[] { throw std::runtime_error("thrown text"); }, "threw an exception: thrown text"},
      {[] { Types::Raise_Internal_Error("table:1"); }, "raised PROGRAM_ERROR: table:1"},
      {[] { Types::Raise_Unrecoverable_Error("no room"); }, "raised TYPES.UNRECOVERABLE_ERROR: no room"},
  };
  for (const Case& c : cases) {
    // Traced only once the failures are in: a trace active while they are
    // reported would add its text to their messages.
    const auto failures = Failures_Of(c.body);
    SCOPED_TRACE(c.said);
    ASSERT_EQ(1u, failures.size());
    EXPECT_NE(std::string::npos, std::string(failures[0].message()).find(c.said)) << failures[0].message();
  }
}

TEST(InChild, ABodyThatPassesReportsNothing) {
  EXPECT_TRUE(Failures_Of([] { EXPECT_EQ(1, 1); }).empty());
}

TEST(InChild, ASkipInTheChildSkipsTheTestWithItsReason) {
  const int skip_line = __LINE__ + 1;
  const auto results = Failures_Of([] { GTEST_SKIP() << "nothing to try here"; });
  ASSERT_EQ(1u, results.size());
  EXPECT_TRUE(results[0].skipped());
  EXPECT_EQ(std::string("nothing to try here"), results[0].message());
  EXPECT_EQ(skip_line, results[0].line_number());

  // A failure before the skip still fails the test.
  const auto both = Failures_Of([] {
    ADD_FAILURE() << "wrong";
    GTEST_SKIP() << "then skipped";
  });
  ASSERT_EQ(2u, both.size());
  EXPECT_TRUE(both[0].failed());
  EXPECT_TRUE(both[1].skipped());
}

// --- Scratch roots on a directory no program can run from ---------------------

#ifdef VDX_HAS_MOUNT_NAMESPACES

bool Write_Text(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
  return ::close(fd) == 0 && written;
}

// Gives the calling child process mount points of its own, as root or, for
// another user, inside a user namespace where that user keeps its ids; why
// not, when the host refuses.
std::string Own_Mounts() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("no user namespace: ") + std::strerror(errno);
    if (!Write_Text("/proc/self/setgroups", "deny") ||
        !Write_Text("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
        !Write_Text("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n")) {
      return std::string("cannot map the user's ids: ") + std::strerror(errno);
    }
  } else if (::unshare(CLONE_NEWNS) != 0) {
    return std::string("no mount namespace: ") + std::strerror(errno);
  }
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("cannot make the mounts private: ") + std::strerror(errno);
  }
  return "";
}

// Mounts an empty file system at dir, from which no program can run when
// noexec; why not, when the mount fails.
std::string Mount_Scratch(const std::string& dir, bool noexec) {
  if (::mount("none", dir.c_str(), "tmpfs", noexec ? MS_NOEXEC : 0, "mode=1777") == 0) return "";
  return "cannot mount a tmpfs at " + dir + ": " + std::strerror(errno);
}

TEST(ScratchRoot, ADirectoryNoProgramRunsFromServesFilesOnly) {
  Common_Test::In_Child([] {
    if (const std::string why = Own_Mounts(); !why.empty()) GTEST_SKIP() << why;
    // A fresh /tmp, so that every step of the paths below can be searched;
    // a host that refuses it refuses the mounts below too.
    if (const std::string why = Mount_Scratch("/tmp", false); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(0, ::mkdir("/tmp/nx", 0755));
    ASSERT_EQ("", Mount_Scratch("/tmp/nx", true));
    const std::string noexec = "no program can run from it: " + std::string(std::strerror(EACCES));
    const std::string passed_over = "TMPDIR \"/tmp/nx\" does not serve the tests (" + noexec + ")";
    using Common_Test::Choose_Scratch_Root;
    using Common_Test::Scratch_Use;
    namespace Internal = Common_Test::Internal;
    EXPECT_EQ("", Internal::Check_Serving("/tmp/nx", Scratch_Use::FILES).Why_Not);
    EXPECT_EQ(noexec, Internal::Check_Serving("/tmp/nx", Scratch_Use::PROGRAMS).Why_Not);
    const Common_Test::Scratch_Root_Choice files = Choose_Scratch_Root("/tmp/nx", Scratch_Use::FILES);
    EXPECT_EQ("/tmp/nx", files.Path);
    EXPECT_EQ("", files.Note);
    const Common_Test::Scratch_Root_Choice programs = Choose_Scratch_Root("/tmp/nx", Scratch_Use::PROGRAMS);
    EXPECT_EQ("/tmp", programs.Path);
    EXPECT_EQ(passed_over + "; they use /tmp", programs.Note);

    // With /tmp no better, the tests that run programs have no root; the
    // others keep theirs.
    ASSERT_EQ("", Mount_Scratch("/tmp", true));
    ASSERT_EQ(0, ::mkdir("/tmp/nx", 0755));
    const Common_Test::Scratch_Root_Choice none = Choose_Scratch_Root("/tmp/nx", Scratch_Use::PROGRAMS);
    EXPECT_EQ("", none.Path);
    EXPECT_EQ(passed_over + ", nor does /tmp (" + noexec + ")", none.Reason);
    EXPECT_EQ(none.Reason, none.Note);
    EXPECT_EQ("/tmp/nx", Choose_Scratch_Root("/tmp/nx", Scratch_Use::FILES).Path);
    // TMPDIR unset, or naming /tmp another way: /tmp is judged once.
    for (const char* given : {"", "/tmp/"}) {
      EXPECT_EQ("TMPDIR \"" + std::string(*given != '\0' ? given : "/tmp") + "\" does not serve the tests (" +
                    noexec + ")",
                Choose_Scratch_Root(given, Scratch_Use::PROGRAMS).Reason);
    }
  });
}

#else

TEST(ScratchRoot, ADirectoryNoProgramRunsFromServesFilesOnly) {
  GTEST_SKIP() << "this host has no mount namespaces in which to mount a directory noexec";
}

#endif

}  // namespace
