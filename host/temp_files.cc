// Temporary files in TMPDIR or the current directory.
#include "temp_files.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "console.h"
#include "options.h"
#include "osint.h"

namespace Temp_Files {

std::string Temporary_Directory;

namespace {

bool Not_Yet_Announced = true;

bool Is_Absolute(std::string_view path) {
  if (path.empty()) return false;
  if (path[0] == '/') return true;
  const bool letter = (path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z');
  return letter && path.size() > 1 && path[1] == ':';
}

// "." and empty components dropped, ".." taking back the one before it;
// the leading '/' or drive stays.
std::string Lexically_Normal(std::string_view path) {
  size_t root = path.starts_with('/') ? 1 : (path.size() > 1 && path[1] == ':' ? 2 : 0);
  if (root == 2 && path.size() > 2 && path[2] == '/') root = 3;
  std::vector<std::string_view> parts;
  size_t start = root;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result(path.substr(0, root));
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += '/';
    result += parts[i];
  }
  return result.empty() ? "/" : result;
}

// Symbolic links resolved when the path exists; otherwise its lexical form.
std::string Normalized(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  return Lexically_Normal(path);
}

std::string Current_Directory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string(".");
}

void Announce_Directory() {
  if (!Options::Verbose || !Not_Yet_Announced) return;
  Not_Yet_Announced = false;
  Console::Put_Text("TMPDIR = \"");
  Console::Put_Text(Temporary_Directory);
  Console::Put_Text("\"");
  Console::End_Line();
}

}  // namespace

void Start_Up() {
  Temporary_Directory.clear();
  Not_Yet_Announced = true;
  const char* value = std::getenv("TMPDIR");
  if (value != nullptr && Is_Absolute(value)) Temporary_Directory = Normalized(value);
}

// The file is made directly under the directory rather than by changing
// the current directory there and back: the name and the file are the same
// and the process's current directory is never disturbed.
Temp_File Create_In_Temp_Dir() {
  std::string dir = Current_Directory();
  if (!Temporary_Directory.empty()) {
    Announce_Directory();
    dir = Temporary_Directory;
  }
  if (dir.empty() || dir.back() != '/') dir += '/';
  std::string name = dir + "vdxtmpXXXXXX";
  Temp_File file;
  file.Descriptor = ::mkstemp(name.data());
  if (file.Descriptor < 0) {
    file.Descriptor = -1;
    return file;
  }
  const std::string full = Normalized(name);
  Namet::Work_Length = 0;
  Namet::Append_Text(full);
  file.Name = Namet::Lookup_Or_Enter();
  return file;
}

}  // namespace Temp_Files
