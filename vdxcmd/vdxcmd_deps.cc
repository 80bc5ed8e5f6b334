// Dependency makefiles rewritten in place (deps) and time stamps copied from
// one file to another (stamp).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console.h"
#include "osint.h"
#include "raw_io.h"
#include "temp_files.h"
#include "vdxcmd.h"
#include "vdxcmd_internal.h"

namespace Vdxcmd {

namespace {

bool Is_Line_End(char c) { return c == '\r' || c == '\n'; }

bool Is_Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One line "<tool>: cannot rewrite "<file>": <cause>" on standard error;
// gives the exit status of a file that cannot be rewritten.
int Report_Failure(std::string_view file, int error) {
  Osint::Put_Error_Line({"cannot rewrite \"", file, "\": ", std::strerror(error)});
  return 2;
}

// The file a rename must replace: the target of a symbolic link rather
// than the link itself.
std::string Resolved_Name(const std::string& name) {
  char* resolved = realpath(name.c_str(), nullptr);
  if (resolved == nullptr) return name;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

// Holds back the interrupt signals; gives the mask to restore.
sigset_t Hold_Interrupts() {
  sigset_t held, previous;
  sigemptyset(&held);
  for (int signal_number : Temp_Files::Interrupt_Signals) sigaddset(&held, signal_number);
  sigprocmask(SIG_BLOCK, &held, &previous);
  return previous;
}

// Puts text in place of the file's contents through a temporary file that
// is renamed over it, so that the file is either the old one or the whole
// new one. The new file keeps the old one's permissions. An interrupt that
// comes meanwhile ends the program only once the file is renamed or
// removed, so that none is left behind.
int Replace_Contents(std::string_view file, mode_t mode, std::string_view text) {
  const std::string name = Resolved_Name(std::string(file));
  const sigset_t previous = Hold_Interrupts();
  const bool done = Temp_Files::Replace_File(name, ".vdxcmd.", text, int(mode & 07777)) ==
                    Temp_Files::Replace_Failure::NONE;
  const int error = errno;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return done ? 0 : Report_Failure(file, error);
}

// Adds text at the end of the open file; on a failure the file is cut back
// to its old length. An interrupt that comes meanwhile ends the program only
// once the file is whole again, old or new: a file cut within a line would
// stop make until someone deletes it.
int Append_Contents(std::string_view file, int descriptor, off_t length, std::string_view text) {
  const sigset_t previous = Hold_Interrupts();
  bool done = lseek(descriptor, 0, SEEK_END) >= 0 && Raw_Io::Write_All(descriptor, text);
  int error = errno;
  if (!done && ftruncate(descriptor, length) != 0) error = errno;
  if (close(descriptor) != 0 && done) {
    done = false;
    error = errno;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return done ? 0 : Report_Failure(file, error);
}

}  // namespace

std::string Dependency_Target_Text(std::string_view file) {
  std::string_view simple = file;
  const size_t separator = file.find_last_of("/\\");
  if (separator != std::string_view::npos) simple = file.substr(separator + 1);
  if (simple == "." || simple == "..") {
    simple = {};
  } else if (simple.size() > 2 && Is_Letter(simple[0]) && simple[1] == ':') {
    simple.remove_prefix(2);
  }
  std::string text = " ";
  text += simple;
  text += ": ";
  return text;
}

// Lines are read as the compiler's dependency files are written: runs of CR
// and LF between lines are skipped, and a line end at the very end of the
// file is a last line of one character. The target of a line is everything
// up to the last occurrence of the suffix followed by ": ".
std::string Rewritten_Dependencies(std::string_view suffix, std::string_view file,
                                   std::string_view bytes, bool append) {
  const std::string target = Dependency_Target_Text(file);
  std::string pattern(suffix);
  pattern += ": ";
  std::string out;
  // Appended rules must not run into a last line that has no line end.
  if (append && !bytes.empty() && bytes.back() != '\n') out += '\n';
  const size_t length = bytes.size();
  size_t j = 0;
  while (j < length) {
    while (j + 1 < length && Is_Line_End(bytes[j])) ++j;
    size_t k = j;
    while (k + 1 < length && !Is_Line_End(bytes[k + 1])) ++k;
    const std::string_view line = bytes.substr(j, k - j + 1);
    const size_t match = line.rfind(pattern);
    const size_t rest = match == std::string_view::npos ? 0 : match + pattern.size();
    if (!append) {
      if (match != std::string_view::npos) {
        out += line.substr(0, match + suffix.size());
        out += target;
      }
      out += line.substr(rest);
      out += '\n';
    } else {
      out += line.substr(rest);
      out += (j == k || bytes[k] == '\\') ? "\n" : ":\n";
    }
    j = k + 1;
  }
  return out;
}

int Rewrite_Dependency_File(std::string_view suffix, std::string_view file, bool append) {
  const std::string name(file);
  // Only a regular file is read; opening a FIFO or a device must not wait.
  const int descriptor = open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return 0;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return 0;
  }
  std::string bytes;
  if (!Read_All(descriptor, static_cast<size_t>(status.st_size), bytes)) {
    const int error = errno;
    close(descriptor);
    return Report_Failure(file, error);
  }
  const std::string text = Rewritten_Dependencies(suffix, file, bytes, append);
  if (append) return Append_Contents(file, descriptor, status.st_size, text);
  close(descriptor);
  return Replace_Contents(file, status.st_mode, text);
}

int Transfer_Time_Stamp(std::string_view file1, std::string_view file2) {
  const std::string source(file1);
  const std::string target(file2);
  struct stat source_status {};
  if (stat(source.c_str(), &source_status) != 0 || !S_ISREG(source_status.st_mode)) return 0;
  // Emptying the target would empty the source too when both are one file.
  struct stat target_status {};
  if (stat(target.c_str(), &target_status) == 0 && target_status.st_dev == source_status.st_dev &&
      target_status.st_ino == source_status.st_ino) {
    return 0;
  }
  // Only a regular file is emptied; opening a FIFO or a device must not wait.
  const int descriptor =
      open(target.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) return 2;
  struct stat created {};
  const bool emptied =
      fstat(descriptor, &created) == 0 && S_ISREG(created.st_mode) && ftruncate(descriptor, 0) == 0;
  if (close(descriptor) != 0 || !emptied) return 2;
  const std::array<timespec, 2> times = Internal::Time_Stamps_Of(source_status);
  return utimensat(AT_FDCWD, target.c_str(), times.data(), 0) == 0 ? 0 : 2;
}

}  // namespace Vdxcmd
