// Test helper: runs the start-ups of the common units in program order,
// enters names, captures what the console writes, catches internal errors,
// gives scratch directories and runs test bodies in child processes.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "char_sets.h"
#include "common_units.h"
#include "console.h"
#include "namet.h"
#include "snames.h"
#include "types.h"

namespace Common_Test {

// The start-ups of this folder's units, as the program that reads project
// files runs them first.
inline void Start_Up_Common() {
  Common_Units::Start_Up();
  Common_Units::Start_Up_Project_Reading();
}

// For the tests of the name table itself: the part of the generator's set-up
// (Common_Units::Set_Up_Names) before the preset names, that is the
// character tables of the selected identifier set, then the name table with
// its 256 one-character names.
inline void Set_Up_Names() {
  Start_Up_Common();
  Char_Sets::Build_Tables();
  Namet::Set_Up();
}

// The start-ups, then the names set up as the generator sets them up.
inline void Set_Up_Preset_Names() {
  Start_Up_Common();
  Common_Units::Set_Up_Names();
}

// --- Scratch directories -------------------------------------------------------

namespace Internal {

// Why a directory whose real path holds c cannot hold the tests' files: the
// programs refuse such directories in file names (as the Makefile writer's
// check of project directories does); "" for any other c. The case runner,
// tests/run_case.py, applies the same rule with the same words.
inline std::string Refused_Character(unsigned char c) {
  if (c < 0x20 || c == 0x7f) return "a control character (code " + std::to_string(c) + ")";
  if (c == ' ') return "a blank";
  if (c == '\\') return "a backslash";
  if (c == '[' || c == '?' || c == '*') return std::string("a \"") + char(c) + "\"";
  return "";
}

// As root, the first directory on real (from "/" down) that others cannot
// search, since some tests drop to an unprivileged user; "" when none.
inline std::string Unsearchable_Step(const std::string& real) {
  if (::geteuid() != 0) return "";
  for (size_t end = 1;; end = real.find('/', end + 1)) {
    const std::string step = end == std::string::npos ? real : real.substr(0, end);
    struct stat status {};
    if (::stat(step.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return step;
    if (end == std::string::npos) return "";
  }
}

// Why a script put in dir cannot run from there: the reason of the exec's
// failure or the status it ended with; "" when it ran.
inline std::string Why_Probe_Fails(const std::string& probe) {
  FILE* file = std::fopen(probe.c_str(), "w");
  if (file == nullptr) return std::strerror(errno);
  const bool written = std::fputs("#!/bin/sh\nexit 0\n", file) >= 0;
  if (std::fclose(file) != 0 || !written || ::chmod(probe.c_str(), 0755) != 0) return std::strerror(errno);
  char* const arguments[] = {const_cast<char*>(probe.c_str()), nullptr};
  char* const no_environment[] = {nullptr};
  pid_t child = 0;
  // A host's posix_spawn reports a failed exec either as its result or as
  // the child's status 127.
  if (const int error = ::posix_spawn(&child, probe.c_str(), nullptr, nullptr, arguments, no_environment)) {
    return std::strerror(error);
  }
  int status = 0;
  pid_t waited;
  while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited < 0) return std::strerror(errno);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return "it ended with status " + std::to_string(code);
}

// Why a program put in dir cannot run from there (a noexec mount); ""
// when one can.
inline std::string Why_No_Program_Runs(const std::string& dir) {
  const std::string probe = dir + "/probe";
  const std::string why = Why_Probe_Fails(probe);
  ::unlink(probe.c_str());
  return why.empty() ? "" : "no program can run from it: " + why;
}

}  // namespace Internal

// What a test puts in its scratch directory: files only, or also programs
// that it runs from there, which a directory mounted noexec cannot serve.
enum class Scratch_Use { FILES, PROGRAMS };

namespace Internal {

// The real path of dir when it can hold the tests' scratch directories;
// else why not.
struct Serving {
  std::string Real;
  std::string Why_Not;  // "" when it serves
};

inline Serving Check_Serving(const std::string& dir, Scratch_Use use) {
  std::error_code error;
  const std::string real = std::filesystem::canonical(dir, error).string();
  if (error || !std::filesystem::is_directory(real, error)) return {"", "it is not a directory"};
  for (unsigned char c : real) {
    if (const std::string refused = Refused_Character(c); !refused.empty()) return {"", "it holds " + refused};
  }
  if (const std::string step = Unsearchable_Step(real); !step.empty()) {
    return {"", "others cannot search \"" + step + "\""};
  }
  std::string probe = real + "/vdx-probe-XXXXXX";
  if (::mkdtemp(probe.data()) == nullptr) {
    return {"", std::string("no directory can be made in it: ") + std::strerror(errno)};
  }
  const std::string why_not = use == Scratch_Use::PROGRAMS ? Why_No_Program_Runs(probe) : "";
  ::rmdir(probe.c_str());
  return {why_not.empty() ? real : "", why_not};
}

// TMPDIR as the test binary found it; "" when unset.
inline const std::string& Given_Temporary_Directory() {
  static const std::string given = [] {
    const char* variable = std::getenv("TMPDIR");
    return std::string(variable != nullptr ? variable : "");
  }();
  return given;
}

}  // namespace Internal

// The directory that holds the tests' scratch directories, or why there is
// none.
struct Scratch_Root_Choice {
  std::string Path;
  std::string Reason;  // why no directory serves; "" when Path does
  std::string Note;    // what to say when TMPDIR is passed over; "" when it serves
};

// given (/tmp when empty) when it serves use, else /tmp when that serves.
inline Scratch_Root_Choice Choose_Scratch_Root(std::string given, Scratch_Use use) {
  if (given.empty()) given = "/tmp";
  const Internal::Serving chosen = Internal::Check_Serving(given, use);
  if (chosen.Why_Not.empty()) return {chosen.Real, "", ""};
  const std::string passed_over = "TMPDIR \"" + given + "\" does not serve the tests (" + chosen.Why_Not + ")";
  std::error_code error;
  if (std::filesystem::equivalent(given, "/tmp", error)) return {"", passed_over, passed_over};
  const Internal::Serving tmp = Internal::Check_Serving("/tmp", use);
  if (tmp.Why_Not.empty()) return {tmp.Real, "", passed_over + "; they use /tmp"};
  const std::string reason = passed_over + ", nor does /tmp (" + tmp.Why_Not + ")";
  return {"", reason, reason};
}

// Writes note on standard error, as a "note:" line, unless this binary has
// said it already (both uses may pass TMPDIR over for the same reason).
inline void Say_Once(const std::string& note) {
  static std::vector<std::string> said;
  if (note.empty() || std::find(said.begin(), said.end(), note) != said.end()) return;
  said.push_back(note);
  std::fprintf(stderr, "note: %s\n", note.c_str());
}

// The root for each use, chosen once per test binary from TMPDIR as the
// binary found it, said once when TMPDIR is passed over. The real path of
// the root for files becomes TMPDIR, so that what the programs make there
// goes to the same place, also after a test changes its directory.
inline const Scratch_Root_Choice& Scratch_Root(Scratch_Use use = Scratch_Use::FILES) {
  const auto choose = [](Scratch_Use chosen_for) {
    Scratch_Root_Choice choice = Choose_Scratch_Root(Internal::Given_Temporary_Directory(), chosen_for);
    Say_Once(choice.Note);
    return choice;
  };
  static const Scratch_Root_Choice for_files = [&] {
    Scratch_Root_Choice choice = choose(Scratch_Use::FILES);
    if (choice.Reason.empty()) ::setenv("TMPDIR", choice.Path.c_str(), 1);
    return choice;
  }();
  if (use == Scratch_Use::FILES) return for_files;
  static const Scratch_Root_Choice for_programs = choose(Scratch_Use::PROGRAMS);
  return for_programs;
}

// Gives the owner every permission on each directory from path down, so
// that whatever modes a test left, everything below can be removed.
inline void Make_Removable(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return;
  ::chmod(path.c_str(), 0700);
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : names) Make_Removable(path + "/" + name);
}

// A fresh directory under the scratch root for use, removed with
// everything in it when the object goes. Only the process that made it
// removes it: a child that exits leaves it to its parent. When none can be
// made, Reason says why and Path names a place where nothing can be made; a
// test that needs the directory skips with Reason (GTEST_SKIP() <<
// dir.Reason).
struct Scratch_Directory {
  std::string Path = "/dev/null/no-scratch-directory";
  std::string Reason;
  pid_t Owner = ::getpid();

  explicit Scratch_Directory(Scratch_Use use = Scratch_Use::FILES) {
    const Scratch_Root_Choice& root = Scratch_Root(use);
    if (!root.Reason.empty()) {
      Reason = root.Reason;
      return;
    }
    std::string pattern = root.Path + "/vdx-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      Reason = "no directory can be made in \"" + root.Path + "\": " + std::strerror(errno);
      return;
    }
    Path = pattern;
  }
  ~Scratch_Directory() {
    if (!Usable() || ::getpid() != Owner) return;
    Make_Removable(Path);
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  Scratch_Directory(const Scratch_Directory&) = delete;
  Scratch_Directory& operator=(const Scratch_Directory&) = delete;

  bool Usable() const { return Reason.empty(); }

  std::string operator/(std::string_view name) const { return Path + "/" + std::string(name); }
};

// Skips the running test, saying why, when the Scratch_Directory given
// could not be made; in a test body or a fixture's SetUp.
#define VDX_SKIP_WITHOUT_SCRATCH(scratch) \
  if (!(scratch).Usable()) GTEST_SKIP() << (scratch).Reason

// Whether the file at path can be read; a failure of the test, saying why,
// when not. Loading a main project file that cannot be read stops the
// program, which a test checks before it loads one.
inline bool Readable_Or_Failure(const std::string& path) {
  if (::access(path.c_str(), R_OK) == 0) return true;
  ADD_FAILURE() << "cannot read " << path << ": " << std::strerror(errno);
  return false;
}

// --- Running in a child process ---------------------------------------------

namespace Internal {

// What a child sends its parent, each record headed by its kind's letter:
// a failure or a skip with its place and message, then, when the body came
// back, its end.
constexpr char Sent_Failure = 'F';
constexpr char Sent_Skip = 'S';
constexpr char Sent_End = 'E';

inline void Send(int pipe, const std::string& record) {
  for (size_t done = 0; done < record.size();) {
    const ssize_t written = ::write(pipe, record.data() + done, record.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += size_t(written);
  }
}

// Passes each failure and skip that GoogleTest records in a child process
// through a pipe to the parent, as it is recorded, so that a later stop
// loses none.
class Child_Reporter : public testing::ScopedFakeTestPartResultReporter {
 public:
  Child_Reporter(int pipe, testing::TestPartResultArray* kept)
      : testing::ScopedFakeTestPartResultReporter(INTERCEPT_ONLY_CURRENT_THREAD, kept), pipe_(pipe) {}

  void ReportTestPartResult(const testing::TestPartResult& result) override {
    if (!result.failed() && !result.skipped()) return;
    const std::string file = result.file_name() != nullptr ? result.file_name() : "";
    Send(pipe_, std::string(1, result.skipped() ? Sent_Skip : Sent_Failure) +
                    std::to_string(result.line_number()) + "\n" + std::to_string(file.size()) + "\n" + file +
                    std::to_string(std::strlen(result.message())) + "\n" + result.message());
  }

 private:
  int pipe_;
};

// Everything a child wrote to the two pipes, read together so that neither
// fills while the other is awaited.
inline std::pair<std::string, std::string> Read_Both(int first, int second) {
  std::string texts[2];
  pollfd fds[2] = {{first, POLLIN, 0}, {second, POLLIN, 0}};
  for (int open = 2; open > 0;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      for (pollfd& fd : fds) {
        if (fd.fd >= 0) ::close(fd.fd);
      }
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        texts[i].append(buffer, size_t(count));
      } else if (count == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  return {texts[0], texts[1]};
}

// Reads a decimal number ended by a line feed at text[at], moving at past
// it; 0, with at past the text, when there is none.
inline size_t Read_Count(const std::string& text, size_t& at) {
  const size_t end = text.find('\n', at);
  size_t count = 0;
  if (end == std::string::npos ||
      std::from_chars(text.data() + at, text.data() + end, count).ptr != text.data() + end) {
    at = text.size();
    return 0;
  }
  at = end + 1;
  return count;
}

// Reports each failure the child sent as a failure of this test and each
// skip as a skip of it, at its place; whether the child sent its end.
inline bool Report_Sent(const std::string& sent) {
  for (size_t at = 0; at < sent.size();) {
    const char kind = sent[at++];
    if (kind == Sent_End) return true;
    if (kind != Sent_Failure && kind != Sent_Skip) {
      ADD_FAILURE() << "the test's child process sent a report that cannot be read, from byte " << at - 1;
      return false;
    }
    // Each count is read before the text it measures: the order of a
    // call's arguments is unspecified.
    const int line = int(Read_Count(sent, at));
    const size_t file_size = Read_Count(sent, at);
    const std::string file = sent.substr(at, file_size);
    at += file.size();
    const size_t message_size = Read_Count(sent, at);
    std::string_view message = std::string_view(sent).substr(at, message_size);
    at += message.size();
    const char* place = file.empty() ? "unknown file" : file.c_str();
    if (kind == Sent_Skip) {
      GTEST_MESSAGE_AT_(place, line, std::string(message).c_str(), testing::TestPartResult::kSkip);
      continue;
    }
    // ADD_FAILURE_AT heads its report with "Failed" itself, as a failure
    // the child added does; once is enough.
    if (message.starts_with("Failed\n")) message.remove_prefix(7);
    ADD_FAILURE_AT(place, line) << message;
  }
  return false;
}

// A failure unless the child came back from its body and then exited with
// status 0: an exit on the way, even with status 0, skipped the rest of it.
inline void Check_Child_Status(bool ended, int status, const std::string& written) {
  if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    std::fputs(written.c_str(), stderr);
    return;
  }
  const std::string how = WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                          : WIFSIGNALED(status) ? std::string("was ended by signal ") + ::strsignal(WTERMSIG(status))
                                                : "ended in an unknown way";
  ADD_FAILURE() << "the test's child process " << (ended ? "came back from its body, then " + how : how)
                << (ended ? "" : " before the end of its body") << "; it wrote on standard error:\n"
                << written;
}

}  // namespace Internal

// Runs body in a child process, so that a fatal stop of the program, an
// exit or a change of user there cannot end or change the test process.
// Each failure recorded in the child is reported here at its file and line;
// a child that does not come back from body (an exit with status 0 on the
// way included) is a failure that says how it ended and what it wrote on
// standard error. A skip in the child (GTEST_SKIP) is a skip of the test
// here, with its reason, unless the test also fails; as GTEST_SKIP in a
// helper, it does not end the test body, whose later checks still run.
template <typename Body>
void In_Child(Body body) {
  int sent[2], written[2];
  if (::pipe(sent) != 0) {
    ADD_FAILURE() << "cannot make a pipe: " << std::strerror(errno);
    return;
  }
  if (::pipe(written) != 0) {
    ADD_FAILURE() << "cannot make a pipe: " << std::strerror(errno);
    ::close(sent[0]);
    ::close(sent[1]);
    return;
  }
  // What the child runs keeps none of the pipes but its standard error, so
  // that no descendant holds them open after the child ends.
  for (int end : {sent[0], sent[1], written[0], written[1]}) ::fcntl(end, F_SETFD, FD_CLOEXEC);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(sent[0]);
    ::close(written[0]);
    ::dup2(written[1], STDERR_FILENO);
    {
      // Stays empty: the reporter sends each failure instead of keeping it.
      testing::TestPartResultArray kept;
      Internal::Child_Reporter reporter(sent[1], &kept);
      // An exception must not reach GoogleTest in the child, which would go
      // on with the binary's other tests there.
      try {
        body();
      } catch (const Types::Internal_Error& e) {
        ADD_FAILURE() << "the body raised " << Types::Internal_Error::Full_Name << ": " << e.Message;
      } catch (const Types::Unrecoverable_Error& e) {
        ADD_FAILURE() << "the body raised " << Types::Unrecoverable_Error::Full_Name << ": " << e.Message;
      } catch (const std::exception& e) {
        ADD_FAILURE() << "the body threw an exception: " << e.what();
      } catch (...) {
        ADD_FAILURE() << "the body threw an exception";
      }
    }
    Internal::Send(sent[1], std::string(1, Internal::Sent_End));
    std::fflush(nullptr);
    ::_exit(0);
  }
  ::close(sent[1]);
  ::close(written[1]);
  if (child < 0) {
    ADD_FAILURE() << "cannot start a child process: " << std::strerror(errno);
    ::close(sent[0]);
    ::close(written[0]);
    return;
  }
  const auto [failures, text] = Internal::Read_Both(sent[0], written[0]);
  int status = 0;
  pid_t waited;
  while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  if (waited < 0) ADD_FAILURE() << "cannot wait for the child process: " << std::strerror(errno);
  const bool ended = Internal::Report_Sent(failures);
  Internal::Check_Child_Status(ended, status, text);
}

// The name of text, entered when new.
inline Namet::Name_Ref Name(std::string_view text) {
  Namet::Work_Length = 0;
  Namet::Append_Text(text);
  return Namet::Lookup_Or_Enter();
}

// --- Console capture ----------------------------------------------------------

// The lines the console handed over while a capture was installed, each as
// handed over: with its line feed.
inline std::vector<std::string>& Captured_Lines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void Keep_Line(std::string_view line) { Captured_Lines().emplace_back(line); }

// From here on console lines are kept instead of written, starting from none;
// Console::Remove_Line_Hook ends the capture.
inline void Capture_Console() {
  Captured_Lines().clear();
  Console::Install_Line_Hook(Keep_Line);
}

// Everything captured, as one text.
inline std::string Captured_Text() {
  std::string text;
  for (const std::string& line : Captured_Lines()) text += line;
  return text;
}

// The captured lines without the line feed that ends each.
inline std::vector<std::string> Captured_Lines_Without_Feeds() {
  std::vector<std::string> lines;
  for (std::string_view line : Captured_Lines()) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    lines.emplace_back(line);
  }
  return lines;
}

// Runs f with the console captured, a line f left unfinished included.
template <typename F>
void Run_Captured(F f) {
  Capture_Console();
  f();
  Console::Flush_Line();
  Console::Remove_Line_Hook();
}

// What the console wrote while f ran, as one text.
template <typename F>
std::string Console_Output_Of(F f) {
  Run_Captured(f);
  return Captured_Text();
}

// The lines the console wrote while f ran, each with its line feed.
template <typename F>
std::vector<std::string> Console_Lines_Of(F f) {
  Run_Captured(f);
  return Captured_Lines();
}

// The message of the internal error f raises; "no error" when it raises none.
template <typename F>
std::string Internal_Error_Of(F f) {
  try {
    f();
  } catch (const Types::Internal_Error& e) {
    return e.Message;
  }
  return "no error";
}

}  // namespace Common_Test
