// The path commands: absolute paths against a base directory, and the
// recursive "/**" directories of extend.
#include <dirent.h>
#include <sys/stat.h>

#include <string>

#include "vdxcmd.h"

namespace Vdxcmd {

namespace {

bool Is_Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void Drop_Trailing_Separators(std::string& text) {
  while (!text.empty() && text.back() == '/') text.pop_back();
}

// Removes the last component of text (which ends in '/'), keeping the
// separator before it. With no component left, or when the removed one was
// the first (such as a drive "c:"), text becomes "/": going up never turns
// a path into a relative one.
void Remove_Last_Component(std::string& text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == '/') --end;
  const size_t separator = end == 0 ? std::string::npos : text.rfind('/', end - 1);
  if (separator == std::string::npos) {
    text = "/";
    return;
  }
  text.resize(separator + 1);
}

}  // namespace

std::string Forward_Slash_Form(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    const bool separator = c == '/' || c == '\\';
    if (separator && !result.empty() && result.back() == '/') continue;
    result += separator ? '/' : c;
  }
  return result;
}

bool Is_Absolute_Path(std::string_view path) {
  return (!path.empty() && path[0] == '/') ||
         (path.size() >= 2 && Is_Letter(path[0]) && path[1] == ':');
}

// Only '/' separates components here; a '\' is an ordinary character until
// the forward-slash form is taken. The directory's own components stay as
// they are, but a ".." of the path may remove one of them.
std::string Normalised_Join(std::string_view directory, std::string_view path) {
  if (path.empty()) return "";
  std::string result = directory.empty() ? Current_Directory() : std::string(directory);
  if (result.empty() || result.back() != '/') result += '/';
  size_t start = 0;
  for (;;) {
    const size_t separator = path.find('/', start);
    const bool last = separator == std::string_view::npos;
    const std::string_view component = path.substr(start, last ? path.npos : separator - start);
    if (component == "." || component == "..") {
      if (component == "..") Remove_Last_Component(result);
      if (last) Drop_Trailing_Separators(result);
    } else if (!component.empty()) {
      result += component;
      if (!last) result += '/';
    }
    if (last) break;
    start = separator + 1;
  }
  return result.empty() ? "/" : result;
}

std::string Absolute_Form(std::string_view directory, std::string_view path) {
  if (Is_Absolute_Path(path)) return Forward_Slash_Form(path);
  return Forward_Slash_Form(Normalised_Join(directory, path));
}

void Print_With_Subdirectories(std::string_view path) {
  if (path.size() >= 3 && path.ends_with("/**")) {
    const std::string_view directory = path.substr(0, path.size() - 2);
    Put(directory);
    List_Subdirectories(directory);
  } else {
    Put(path);
  }
}

// A directory that cannot be opened or read ends its own listing quietly:
// what was written stays and the status does not change.
void List_Subdirectories(std::string_view directory) {
  DIR* stream = opendir(std::string(directory).c_str());
  if (stream == nullptr) return;
  while (const dirent* entry = readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string full(directory);
    full += name;
    struct stat status {};
    if (lstat(full.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) continue;
    Put(" ");
    Put(full);
    full += '/';
    List_Subdirectories(full);
  }
  closedir(stream);
}

}  // namespace Vdxcmd
