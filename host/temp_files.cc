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

// Symbolic links resolved when the path exists; otherwise its lexical form.
std::string Normalized(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  return Osint::Lexically_Normal(path);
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
  if (value != nullptr && Osint::Is_Absolute_Path(value)) Temporary_Directory = Normalized(value);
}

// The file is made directly under the directory rather than by changing
// the current directory there and back: the name and the file are the same
// and the process's current directory is never disturbed.
Temp_File Create_In_Temp_Dir() {
  std::string dir = Osint::Current_Directory();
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
  file.Name = Osint::Enter_Name(full);
  return file;
}

}  // namespace Temp_Files
