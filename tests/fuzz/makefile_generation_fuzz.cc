// Fuzz target of the Makefile generation: any byte string becomes up to three
// project files (main.vdx, a.vdx and b.vdx, split at NUL bytes) and, when
// they parse without errors, the tree is walked and every Makefile written,
// as vdx2make does after parsing. Generation must end without a crash, an
// internal error, a hang, a leak or a read outside a text; the errors it
// reports about references are fine. No line of a written Makefile may hold
// a control character other than tab. Inputs holding '/' are skipped, so that
// no project is looked for, and no Makefile written, outside the scratch
// directory; so are inputs with a name too long for a Makefile's file name,
// which end the program by design ("cannot create").
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bld.h"
#include "bld_internal.h"
#include "common_test_support.h"
#include "console.h"
#include "fuzz_support.h"
#include "makegen_units.h"
#include "namet.h"
#include "options.h"
#include "prj.h"
#include "prj_part.h"
#include "prj_tree.h"
#include "project_units.h"

namespace {

std::string Directory;
constexpr const char* Inputs[] = {"main.vdx", "a.vdx", "b.vdx"};

void Write_File(std::string_view name, std::string_view text) {
  Fuzz_Support::Write_File(Directory + "/" + std::string(name), text);
}

// What a run left in the scratch directory besides the inputs.
std::vector<std::string> Output_Names() {
  std::vector<std::string> names;
  if (DIR* stream = opendir(Directory.c_str())) {
    while (const dirent* entry = readdir(stream)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      bool input = false;
      for (const char* file : Inputs) input = input || name == file;
      if (!input) names.emplace_back(name);
    }
    closedir(stream);
  }
  return names;
}

void Remove_Outputs() {
  for (const std::string& name : Output_Names()) unlink((Directory + "/" + name).c_str());
}

// Every written line ends at its line feed and holds no other control
// character but tab, so a value can never start make text of its own.
void Check_Written_Lines() {
  for (const std::string& name : Output_Names()) {
    const std::string text = Fuzz_Support::Read_File(Directory + "/" + name);
    if (!text.empty() && text.back() != '\n') __builtin_trap();
    for (char c : text) {
      const unsigned char code = static_cast<unsigned char>(c);
      if ((code < 32 && c != '\t' && c != '\n') || code == 127) __builtin_trap();
    }
  }
}

void Drop_Line(std::string_view) {}

// A run of name characters long enough that "Makefile." and it could pass
// the host's limit on the length of a file name.
bool Holds_Long_Name(std::string_view text) {
  size_t run = 0;
  for (char c : text) {
    const bool name_char = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '.';
    run = name_char ? run + 1 : 0;
    if (run >= 200) return true;
  }
  return false;
}

// A freshly started vdx2make for each input, quiet and its listing
// dropped, as its entry leaves things before it loads a project.
void Start_Up_For_Input() {
  Makegen_Units::Start_Up();
  Project_Units::Set_Up_Run();
  Options::Settings.Quiet = true;
  Console::Install_Line_Hook(Drop_Line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz_Support::Make_Paths_Absolute(argc, argv);
  Directory = Fuzz_Support::Scratch_Path();
  unsetenv("ADA_PROJECT_PATH");
  if (chdir(Directory.c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  if (rest.find('/') != std::string_view::npos || Holds_Long_Name(rest)) return 0;
  for (const char* file : Inputs) {
    const size_t end = rest.find('\0');
    Write_File(file, rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  Start_Up_For_Input();
  const Prj::Tree::Node_Ref root = Bld::Load_Root_Project("main");
  if (Prj::Part::Exception_Was_Raised()) __builtin_trap();
  if (root != Prj::Tree::Empty_Node) {
    Bld::Write_Project_Makefile(root);
    Check_Written_Lines();
  }
  Remove_Outputs();
  return 0;
}
