// Fuzz target of the project-file scanner: any byte string, loaded as a
// project file, must scan to its end without a crash, a hang or a read
// outside the text. The first byte picks the scanner's optional behaviours so
// that they are explored too; the rest is the file.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "options.h"
#include "project_scanner.h"
#include "project_source_input.h"
#include "sinput.h"
#include "style_switches.h"
#include "tokens.h"

namespace {

std::string Input_Path;

void Write_Input(const uint8_t* data, size_t size) {
  Fuzz_Support::Write_File(Input_Path, std::string_view(reinterpret_cast<const char*>(data), size));
}

void Set_Options(uint8_t selector) {
  Options::Settings.Obsolescence_Warnings = (selector & 0x01) != 0;
  Options::Settings.Upper_Half_Encoding = (selector & 0x02) != 0;
  Options::Settings.Config.Ada_83_Mode = (selector & 0x04) != 0;
  Options::Settings.Ada_95_Mode = (selector & 0x04) == 0;
  Options::Settings.Wide_Encoding = (selector & 0x08) != 0
                                        ? Wide_Chars::Encoding_Method::WC_HEX_ESCAPE
                                        : Wide_Chars::Encoding_Method::WC_BRACKETS;
  Style_Switches::Reset();
  if ((selector & 0x10) != 0) {
    Style_Switches::Set_Default();
  } else {
    Options::Settings.Style_Checks_On = false;
  }
  Project_Scanner::Start_Up();
  Project_Scanner::Set_Line_End_Tokens((selector & 0x20) != 0);
  Project_Scanner::Set_Comment_Tokens((selector & 0x40) != 0);
  if ((selector & 0x80) != 0) {
    for (char c : std::string_view("#$?@\\^_`~")) Project_Scanner::Allow_Special_Char(c);
  }
}

// A freshly started program for each input.
void Start_Up_For_Input() { Fuzz_Support::Start_Up_Scan_Units(); }

// Scans the current file to its end; every token but the last consumes
// text, so more tokens than characters means the scanner stopped moving.
void Scan_To_End(size_t size, size_t stop_after) {
  for (size_t count = 0; Tokens::Current_Token != Tokens::Token_Kind::TOK_EOF; count++) {
    if (count > size + 2) __builtin_trap();
    if (count == stop_after) return;
    Project_Scanner::Next_Token();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Input_Path = Fuzz_Support::Scratch_Path() + "/input.vdx";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Start_Up_For_Input();
  Set_Options(data[0]);
  Write_Input(data + 1, size - 1);
  Sinput::File_Index outer = Project_Source_Input::Load_File_Source(Input_Path);
  Sinput::File_Index inner = Project_Source_Input::Load_File_Source(Input_Path);
  if (outer == Sinput::No_File || inner == Sinput::No_File) std::abort();

  // Scan part of the file, the whole of a second copy in the middle, then
  // the rest of the first, as the parser does around an imported file.
  Project_Scanner::Start(-1, outer);
  Scan_To_End(size, size / 2);
  Project_Source_Input::Project_Scan_State saved;
  Project_Source_Input::Save_State(saved);
  Tokens::Token_Kind kind = Tokens::Current_Token;
  Project_Scanner::Start(-1, inner);
  Scan_To_End(size, SIZE_MAX);
  Project_Source_Input::Restore_State(saved);
  if (Tokens::Current_Token != kind || Sinput::Current_File != outer) __builtin_trap();
  Scan_To_End(size, SIZE_MAX);
  return 0;
}
