// The path commands: absolute paths against a base directory, and the
// recursive "/**" directories of extend.
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "osint.h"
#include "vdxcmd.h"

namespace Vdxcmd {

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

// R & X read as one path, R being the directory with a '/' after it: a ".."
// of the path may take back a component of the directory, and a relative
// directory gives a relative result. Only '/' separates components here; a
// '\' is an ordinary character until the forward-slash form is taken.
std::string Normalised_Join(std::string_view directory, std::string_view path) {
  if (path.empty()) return "";
  std::string text = directory.empty() ? Osint::Current_Directory(Stop_Unexpected) : std::string(directory);
  if (text.empty() || text.back() != '/') text += '/';
  text += path;
  std::string result = Osint::Lexically_Normal(text);
  if (path.back() == '/' && result.back() != '/') result += '/';
  return result;
}

std::string Absolute_Form(std::string_view directory, std::string_view path) {
  if (Osint::Is_Absolute_Path(path)) return Forward_Slash_Form(path);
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

namespace {

// The directories right below `directory` (which ends in '/'), as their
// full names, in the order the file system gives them; none when it cannot
// be opened, and those read so far when reading it fails.
std::vector<std::string> Subdirectories_Of(const std::string& directory) {
  std::vector<std::string> found;
  DIR* stream = opendir(directory.c_str());
  if (stream == nullptr) return found;
  while (const dirent* entry = readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string full = directory;
    full += name;
    struct stat status {};
    if (lstat(full.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) found.push_back(std::move(full));
  }
  closedir(stream);
  return found;
}

// A directory being listed: those right below it, and the next to write.
struct Listing {
  std::vector<std::string> Below;
  size_t Next;
};

}  // namespace

// A directory that cannot be opened or read ends its own listing quietly:
// what was written stays and the status does not change. Depth first, each
// directory followed by those below it, from a list of its own of the
// directories being listed instead of a recursion, and with one directory
// open at a time: a tree may be nested as deep as paths can be long, deeper
// than a small stack or the limit of open files allows.
void List_Subdirectories(std::string_view directory) {
  std::vector<Listing> listings;
  listings.push_back({Subdirectories_Of(std::string(directory)), 0});
  while (!listings.empty()) {
    Listing& listing = listings.back();
    if (listing.Next == listing.Below.size()) {
      listings.pop_back();
      continue;
    }
    const std::string& below = listing.Below[listing.Next++];
    Put(" ");
    Put(below);
    listings.push_back({Subdirectories_Of(below + '/'), 0});
  }
}

}  // namespace Vdxcmd
