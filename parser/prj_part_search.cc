// Finding project files along the project search path, and the names and
// directories derived from their paths.
#include <cstdlib>
#include <string>
#include <string_view>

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

// The candidate as found along the search path, as the system reaches it
// (see Osint::Physical_Regular_File), or "".
std::string Locate(const std::string& candidate) {
  if (Tracing()) {
    Console::Put_Text("   Trying ");
    Console::Put_Text_Line(candidate);
  }
  if (Osint::Is_Absolute_Path(candidate)) return Osint::Physical_Regular_File(candidate);
  if (candidate.find('/') != std::string::npos) {
    std::string found = Osint::Physical_Regular_File(candidate);
    if (!found.empty()) return found;
  }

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
    std::string found = Osint::Physical_Regular_File(path);
    if (!found.empty()) return found;
  }
  return std::string();
}

bool Is_Latin_1_Letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 192 && c <= 214) ||
         (c >= 216 && c <= 246) || c >= 248;
}

bool Is_Digit(unsigned char c) { return c >= '0' && c <= '9'; }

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

std::string Normalize_Path(std::string_view path) {
  if (path.empty()) return std::string();
  return Osint::Absolute_Lexical_Form(path);
}

Found_File Find_Project_File(std::string_view project_file_name, std::string_view directory) {
  if (Tracing()) {
    Console::Put_Text("Project_Path_Name_Of (\"");
    Console::Put_Text(project_file_name);
    Console::Put_Text("\", \"");
    Console::Put_Text(directory);
    Console::Put_Text_Line("\");");
  }
  const std::string name(project_file_name);
  const std::string suffix(Prj::Project_Suffix);
  const bool absolute = Osint::Is_Absolute_Path(name);
  std::string found;
  if (!absolute) {
    const std::string in_directory = std::string(directory) + Osint::Host.Directory_Separator + name;
    found = Locate(in_directory + suffix);
    if (found.empty()) found = Locate(in_directory);
  }
  // An absolute name is only ever tried as it stands.
  const bool as_written = absolute || !found.empty();
  if (found.empty()) found = Locate(name + suffix);
  if (found.empty()) found = Locate(name);
  if (found.empty()) return Found_File{};

  // The file is known by the path it was found at, its directory as the
  // system reached it: a link or a ".." in the path names the directory it
  // leads to, not the one its spelling suggests.
  Osint::Fold_File_Name_Case(found);
  return Found_File{found, as_written};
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
  const std::string base = Osint::Latin_1_Lower_Text(std::string_view(path).substr(start, dot - start));
  if (base.empty()) return Namet::Null_Name;
  if (!Is_Project_Name(base)) return Namet::Null_Name;
  return Osint::Enter_Name(base);
}

Namet::Name_Ref Path_Directory(Namet::Name_Ref path) {
  const std::string text = Prj::Lookup::Text_Of(path);
  size_t separator = text.size();
  while (separator > 0 && !Osint::Is_Dir_Separator(text[separator - 1])) --separator;
  if (separator == 0) return Osint::Enter_Name(std::string(".") + Osint::Host.Directory_Separator);
  // A separator at position P (from 1) keeps P - 1 characters, the root one.
  return Osint::Enter_Name(std::string_view(text).substr(0, separator == 1 ? 1 : separator - 1));
}

}  // namespace Prj::Part
