// Dependency makefiles rewritten in place (deps) and time stamps copied from
// one file to another (stamp).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "vdxcmd.h"

namespace Vdxcmd {

namespace {

bool Is_Line_End(char c) { return c == '\r' || c == '\n'; }

bool Is_Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Closes the descriptor after writing the text; False when either fails.
bool Write_And_Close(int descriptor, std::string_view text) {
  const bool written = Write_All(descriptor, text);
  return (close(descriptor) == 0) && written;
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
  int descriptor = open(name.c_str(), O_RDWR | O_CLOEXEC);
  if (descriptor < 0) return 0;
  struct stat status {};
  std::string bytes;
  if (fstat(descriptor, &status) != 0 ||
      !Read_All(descriptor, S_ISREG(status.st_mode) ? static_cast<size_t>(status.st_size) : 0,
                bytes)) {
    close(descriptor);
    return 2;
  }
  const std::string text = Rewritten_Dependencies(suffix, file, bytes, append);
  if (append) {
    if (lseek(descriptor, 0, SEEK_END) < 0) {
      close(descriptor);
      return 2;
    }
  } else {
    close(descriptor);
    descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) return 2;
  }
  return Write_And_Close(descriptor, text) ? 0 : 2;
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
  const int descriptor = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0 || close(descriptor) != 0) return 2;
  const timespec times[2] = {source_status.st_atim, source_status.st_mtim};
  return utimensat(AT_FDCWD, target.c_str(), times, 0) == 0 ? 0 : 2;
}

}  // namespace Vdxcmd
