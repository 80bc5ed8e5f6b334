// Where the toolset is installed, and the relocation of the compiled-in
// directories to that place.
#include <cstdlib>

#include "default_paths.h"
#include "install_prefix.h"
#include "osint.h"
#include "osint_internal.h"

namespace Osint {

using namespace Internal;

namespace {

// The relocation looks for the installation once, on its first use.
bool Relocation_Started = false;
// The installation directory, ending with its separator, or empty when none was found; it is
// filled on the first relocation only.
std::string Installation_Dir;

// Compares the first three letters without regard to case, so "Bin/x" and "library" both match,
// while any text shorter than three letters does not.
bool Is_Lib_Or_Bin(std::string_view text) {
  if (text.size() < 3) return false;
  std::string word(text.substr(0, 3));
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return word == "lib" || word == "bin";
}

// Argument 0 as a path: as given when it names a directory, else the first
// regular file of that name along PATH.
std::string Command_Path() {
  // An argument that contains any separator is returned unchanged; PATH is searched only for a
  // bare command name.
  const std::string argument(Command_Argument_0());
  for (char c : argument) {
    if (Is_Dir_Separator(c)) return argument;
  }
  const char* path = std::getenv("PATH");
  // Without PATH, or with an empty argument, the argument is returned as it stands.
  if (path == nullptr || argument.empty()) return argument;
  const std::string list = Canonical_Path_List(path);
  // This resets the cursor that Next_Path_Item shares with every other walk over a path list.
  Start_Path_Items(list);
  while (std::optional<std::string> item = Next_Path_Item(list)) {
    // Each item is turned into directory form, so an item without a final separator still joins
    // correctly, and the host's executable suffix is appended.
    const std::string candidate = Directory_Form(*item) + argument + Host.Executable_Suffix;
    if (Is_Regular_File(candidate)) return candidate;
  }
  return argument;
}

}  // namespace

// Clears the found directory so that the next relocation looks for the installation again, and
// restores the default base prefix.
void Internal::Start_Up_Relocation() {
  Relocation_Started = false;
  Installation_Dir.clear();
  Install_Prefix::Store_Base_Prefix(Install_Prefix::Default_Base_Prefix,
                                    Install_Prefix::Default_Base_Prefix.size());
}

std::string Install_Dir_Of(std::string_view path) {
  for (size_t j = path.size(); j > 0; --j) {
    const size_t sep = j - 1;
    // Scanning from the end means the rightmost lib or bin component wins, and it needs at least
    // six more characters after the separator. For "/opt/t/bin/run", "run" is not a match, but the
    // separator before "bin" is, giving "/opt/t/".
    if (Is_Dir_Separator(path[sep]) && sep + 6 < path.size() && Is_Lib_Or_Bin(path.substr(sep + 1))) {
      return std::string(path.substr(0, sep + 1));
    }
  }
  return "";
}

std::string Install_Dir_Of_Command() { return Install_Dir_Of(Command_Path()); }

std::string Default_Source_Prefix() {
  return Relocate_Through_Prefix(Default_Paths::Include_Directory());
}

std::string Default_Object_Prefix() {
  return Relocate_Through_Prefix(Default_Paths::Object_Directory());
}

std::string Relocate_Default_Dir(std::string_view prefix, std::string_view path) {
  if (!Relocation_Started) {
    Relocation_Started = true;
    Installation_Dir = Install_Dir_Of_Command();
    if (!Installation_Dir.empty()) {
      // Install_Dir_Of keeps the final separator, so the length less one leaves it out; the string
      // is not empty here, so the subtraction cannot wrap.
      Install_Prefix::Store_Base_Prefix(Installation_Dir, Installation_Dir.size() - 1);
    }
  }
  // The compiled-in prefix is replaced only when an installation was found. For example, with
  // prefix "/usr/p/" and installation "/opt/t/", "/usr/p/lib" becomes "/opt/t/lib".
  if (path.starts_with(prefix) && !Installation_Dir.empty()) {
    return Installation_Dir + std::string(path.substr(prefix.size()));
  }
  return std::string(path);
}

std::string Relocate_Through_Prefix(std::string_view path) {
  return Install_Prefix::Rebase_Path(path, "ZEMC");
}

}  // namespace Osint

namespace Default_Paths {

// Each compiled-in directory goes through the same relocation, so whichever of these is called
// first triggers the search for the installation.
std::string Include_Directory() {
  return Osint::Relocate_Default_Dir(Relocation_Prefix, Include_Directory_Text);
}

std::string Object_Directory() {
  return Osint::Relocate_Default_Dir(Relocation_Prefix, Object_Directory_Text);
}

std::string Target_Text() {
  return Osint::Relocate_Default_Dir(Relocation_Prefix, Target_Text_Value);
}

std::string Search_Prefix() {
  return Osint::Relocate_Default_Dir(Relocation_Prefix, Search_Prefix_Text);
}

}  // namespace Default_Paths
