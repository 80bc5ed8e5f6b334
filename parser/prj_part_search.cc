// Finding project files along the project search path, and the names and
// directories derived from their paths.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "namet.h"
#include "osint.h"
#include "prj.h"
#include "prj_com.h"
#include "prj_lookup.h"
#include "prj_part.h"
#include "prj_part_internal.h"

namespace Prj::Part {

namespace {

// "." then ADA_PROJECT_PATH; read once at start-up.
std::string Search_Path_Text;

bool Tracing() { return Prj::Com::Trace_Setting == Prj::Trace_Level::HIGH; }

bool Is_Regular_File(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The candidate as found along the search path (not yet normalized), or "".
std::string Locate(const std::string& candidate) {
  if (Tracing()) {
    Console::Put_Text("   Trying ");
    Console::Put_Text_Line(candidate);
  }
  if (Is_Absolute_Path(candidate)) return Is_Regular_File(candidate) ? candidate : std::string();
  if (candidate.find('/') != std::string::npos && Is_Regular_File(candidate)) return candidate;

  const std::string_view list = Search_Path_Text;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(Osint::Host.Path_List_Separator, start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view element = list.substr(start, end - start);
    start = end + 1;
    if (element.empty()) continue;
    std::string path(element);
    if (path.back() != '/') path += '/';
    path += candidate;
    if (Is_Regular_File(path)) return path;
  }
  return std::string();
}

bool Is_Latin_1_Letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 192 && c <= 214) ||
         (c >= 216 && c <= 246) || c >= 248;
}

bool Is_Digit(unsigned char c) { return c >= '0' && c <= '9'; }

char Latin_1_Lower(char c) {
  const unsigned char code = static_cast<unsigned char>(c);
  if ((code >= 'A' && code <= 'Z') || (code >= 192 && code <= 222 && code != 215)) {
    return static_cast<char>(code + 32);
  }
  return c;
}

// A base name is a project name when it is letters, digits and single
// underlines in runs separated by "-", each run starting with a letter and
// the name ending with a letter or a digit.
bool Is_Project_Name(std::string_view base) {
  const size_t length = base.size();
  size_t position = 0;
  for (;;) {
    if (!Is_Latin_1_Letter(static_cast<unsigned char>(base[position]))) return false;
    for (;;) {
      ++position;
      if (position + 1 >= length) {
        const unsigned char last = static_cast<unsigned char>(base[length - 1]);
        return Is_Latin_1_Letter(last) || Is_Digit(last);
      }
      const unsigned char c = static_cast<unsigned char>(base[position]);
      if (c == '_' && base[position + 1] == '_') return false;
      if (c == '-') break;
      if (c != '_' && !Is_Latin_1_Letter(c) && !Is_Digit(c)) return false;
    }
    ++position;
  }
}

}  // namespace

void Start_Up_Search_Path() {
  const char* value = std::getenv("ADA_PROJECT_PATH");
  Search_Path_Text = ".";
  if (value != nullptr && *value != '\0') {
    Search_Path_Text += Osint::Host.Path_List_Separator;
    Search_Path_Text += value;
  }
}

std::string_view Search_Path() { return Search_Path_Text; }

bool Is_Absolute_Path(std::string_view path) {
  if (!path.empty() && path[0] == '/') return true;
  if (path.size() < 2 || path[1] != ':') return false;
  const unsigned char first = static_cast<unsigned char>(path[0]);
  return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
}

std::string Current_Directory() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Only a directory too long for the buffer is worth another try.
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

std::string Normalize_Path(std::string_view path) {
  if (path.empty()) return std::string();
  std::string full;
  if (!Is_Absolute_Path(path)) {
    full = Current_Directory();
    full += '/';
  }
  full += path;

  const bool rooted = Osint::Is_Dir_Separator(full[0]);
  std::vector<std::string_view> segments;
  const std::string_view text = full;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !Osint::Is_Dir_Separator(text[end])) ++end;
    const std::string_view segment = text.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      // The root, and a drive prefix, have nothing above them.
      const bool drive = !rooted && segments.size() == 1 && Is_Absolute_Path(segments[0]);
      if (!segments.empty() && !drive) segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }

  std::string result = rooted ? "/" : "";
  for (size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) result += '/';
    result += segments[i];
  }
  return result;
}

std::string Project_Path_Name_Of(std::string_view project_file_name, std::string_view directory) {
  if (Tracing()) {
    Console::Put_Text("Project_Path_Name_Of (\"");
    Console::Put_Text(project_file_name);
    Console::Put_Text("\", \"");
    Console::Put_Text(directory);
    Console::Put_Text_Line("\");");
  }
  const std::string name(project_file_name);
  const std::string suffix(Prj::Project_Suffix);
  std::string found;
  if (!Is_Absolute_Path(name)) {
    const std::string in_directory = std::string(directory) + Osint::Host.Directory_Separator + name;
    found = Locate(in_directory + suffix);
    if (found.empty()) found = Locate(in_directory);
  }
  if (found.empty()) found = Locate(name + suffix);
  if (found.empty()) found = Locate(name);
  if (found.empty()) return found;

  std::string canonical = Normalize_Path(found);
  Osint::Fold_File_Name_Case(canonical);
  return canonical;
}

Namet::Name_Ref Project_Name_From(std::string_view path_name) {
  if (Tracing()) {
    Console::Put_Text("Project_Name_From (\"");
    Console::Put_Text(path_name);
    Console::Put_Text_Line("\")");
  }
  if (path_name.empty()) return Namet::Null_Name;
  std::string path(path_name);
  Osint::Fold_File_Name_Case(path);

  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot == 0 || std::string_view(path).substr(dot) != Prj::Project_Suffix) {
    return Namet::Null_Name;
  }
  size_t start = dot;
  while (start > 0 && !Osint::Is_Dir_Separator(path[start - 1])) --start;
  std::string base = path.substr(start, dot - start);
  if (base.empty()) return Namet::Null_Name;
  for (char& c : base) c = Latin_1_Lower(c);
  if (!Is_Project_Name(base)) return Namet::Null_Name;
  return Prj::Lookup::Name_Of_Text(base);
}

Namet::Name_Ref Path_Directory(Namet::Name_Ref path) {
  const std::string text = Prj::Lookup::Text_Of(path);
  size_t separator = text.size();
  while (separator > 0 && !Osint::Is_Dir_Separator(text[separator - 1])) --separator;
  if (separator == 0) return Prj::Lookup::Name_Of_Text(std::string(".") + Osint::Host.Directory_Separator);
  // A separator at position P (from 1) keeps P - 1 characters, the root one.
  return Prj::Lookup::Name_Of_Text(std::string_view(text).substr(0, separator == 1 ? 1 : separator - 1));
}

}  // namespace Prj::Part
