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
#include "errutil.h"
#include "fuzz_parse_support.h"
#include "host_test_support.h"
#include "namet.h"
#include "prj.h"
#include "prj_attr.h"
#include "prj_com.h"
#include "prj_part.h"
#include "prj_strt.h"
#include "prj_tree.h"
#include "project_scanner.h"
#include "project_source_input.h"
#include "sinput.h"
#include "snames.h"
#include "stringt.h"
#include "tokens.h"
#include "uintp.h"
#include "urealp.h"

namespace {

std::string Directory;

void Write_File(std::string_view name, std::string_view text) {
  Fuzz_Support::Write_File(Directory + "/" + std::string(name), text);
}

// The listing of the messages is not looked at.
void Drop_Line(std::string_view) {}

// Empties every table that one input fills.
void Start_Up_For_Input() {
  Fuzz_Support::Reset_Parse_Units();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char name[] = "/tmp/vdx_parse_fuzz_XXXXXX";
  if (mkdtemp(name) == nullptr) std::abort();
  Directory = name;
  std::atexit([] {
    for (const char* file : {"main.vdx", "a.vdx", "b.vdx"}) unlink((Directory + "/" + file).c_str());
    rmdir(Directory.c_str());
  });
  unsetenv("ADA_PROJECT_PATH");
  Host_Test_Support::Start_Up_Host_Units();
  Console::Install_Line_Hook(Drop_Line);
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
