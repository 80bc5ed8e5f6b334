// Path and name helpers shared by every folder above this one: which paths
// are absolute, which name regular files, the current directory, the
// lexical form of a path, names made from texts and the
// Latin-1 lower case.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "namet.h"
#include "osint.h"

namespace Osint {

namespace {

bool Is_Letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The length of the root of a path: its leading separators, or a drive
// letter and ':' with the separator after it; 0 for a relative path.
size_t Root_Length(std::string_view path) {
  size_t length = 0;
  if (path.size() >= 2 && Is_Letter(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    length = 2;
    if (length < path.size() && Is_Dir_Separator(path[length])) ++length;
    return length;
  }
  while (length < path.size() && Is_Dir_Separator(path[length])) ++length;
  return length;
}

}  // namespace

bool Is_Absolute_Path(std::string_view path) {
  if (path.empty()) return false;
  if (Is_Dir_Separator(path[0])) return true;
  return path.size() >= 2 && Is_Letter(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool Is_Regular_File(std::string_view path) {
  struct stat status {};
  return ::stat(std::string(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string Current_Directory(Directory_Failure_Stop stop) {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno == ERANGE) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    const std::string cause = std::strerror(errno);
    if (stop != nullptr) stop("cannot read the current directory: " + cause);
    Stop_With_Message("cannot read the current directory: ", cause);
  }
  return std::string(buffer.data());
}

std::string Lexically_Normal(std::string_view path) {
  const size_t root_length = Root_Length(path);
  // A run of leading separators is one root "/"; a drive keeps its letter.
  std::string result;
  result.reserve(path.size() + 1);
  result = path.substr(0, std::min<size_t>(root_length, 2));
  if (root_length > 0 && Is_Dir_Separator(path[root_length - 1])) {
    result = Is_Dir_Separator(path[0]) ? "/" : result + '/';
  }
  const bool absolute = root_length > 0;
  std::vector<std::string_view> components;
  components.reserve(size_t(std::count_if(path.begin(), path.end(), Is_Dir_Separator)) + 1);
  size_t start = root_length;
  while (start < path.size()) {
    size_t end = start;
    while (end < path.size() && !Is_Dir_Separator(path[end])) ++end;
    const std::string_view component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".") continue;
    if (component == ".." && !components.empty() && components.back() != "..") {
      components.pop_back();
    } else if (component != ".." || !absolute) {
      // Above the root there is only the root; a relative path keeps the
      // ".." it cannot resolve.
      components.push_back(component);
    }
  }
  for (size_t i = 0; i < components.size(); ++i) {
    if (i > 0) result += '/';
    result += components[i];
  }
  return result.empty() ? "." : result;
}

std::string Absolute_Lexical_Form(std::string_view path) {
  if (Is_Absolute_Path(path)) return Lexically_Normal(path);
  return Lexically_Normal(Current_Directory() + '/' + std::string(path));
}

Namet::Name_Ref Enter_Name(std::string_view text) {
  Namet::Work_Length = 0;
  Namet::Append_Text(text);
  return Namet::Lookup_Or_Enter();
}

char Latin_1_Lower(char c) {
  const auto code = static_cast<unsigned char>(c);
  if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7)) {
    return static_cast<char>(code + 32);
  }
  return c;
}

std::string Latin_1_Lower_Text(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = Latin_1_Lower(c);
  return lower;
}

char Latin_1_Upper(char c) {
  const auto code = static_cast<unsigned char>(c);
  if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7)) {
    return static_cast<char>(code - 32);
  }
  return c;
}

std::string Latin_1_Upper_Text(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = Latin_1_Upper(c);
  return upper;
}

}  // namespace Osint
