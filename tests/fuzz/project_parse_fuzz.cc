// Fuzz target of the whole parse: any byte string becomes up to three
// project files (main.vdx, a.vdx and b.vdx, split at NUL bytes, so that
// imports, extensions and cycles between them are explored), and loading
// main.vdx must end without a crash, a hang, a leak or a read outside a text.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console.h"
#include "fuzz_parse_support.h"
#include "prj_part.h"
#include "prj_strt.h"
#include "prj_tree.h"

namespace {

std::string Directory;

void Write_File(std::string_view name, std::string_view text) {
  Fuzz_Support::Write_File(Directory + "/" + std::string(name), text);
}

// The listing of the messages is not looked at.
void Drop_Line(std::string_view) {}

// A freshly started program for each input, its listing dropped.
void Start_Up_For_Input() {
  Fuzz_Support::Start_Up_Parse_Units();
  Console::Install_Line_Hook(Drop_Line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Directory = Fuzz_Support::Scratch_Path();
  unsetenv("ADA_PROJECT_PATH");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const char* file : {"main.vdx", "a.vdx", "b.vdx"}) {
    const size_t end = rest.find('\0');
    Write_File(file, rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  Start_Up_For_Input();
  const Prj::Tree::Node_Ref root = Prj::Part::Load_Project_Tree(Directory + "/main", false, nullptr, false);
  // An internal error is a fault of the parser, whatever the input.
  if (Prj::Part::Exception_Was_Raised()) __builtin_trap();
  // The parse leaves no file open and no case construction open.
  if (Prj::Part::Project_Stack.Top() != 0 || Prj::Strt::Open_Labels_Start != 0) __builtin_trap();
  if (root != 0 && Prj::Tree::Tree_Kind(root) != Prj::Tree::N_PROJECT) __builtin_trap();
  return 0;
}
