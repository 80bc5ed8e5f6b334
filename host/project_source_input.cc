// Loading project files, and the scanner state saved around a nested one.
#include "project_source_input.h"

#include "project_scanner.h"

namespace Project_Source_Input {

namespace {

// True until the first project file of the run is loaded.
bool No_File_Loaded = true;

}  // namespace

void Start_Up() { No_File_Loaded = true; }

void Save_State(Project_Scan_State& state) {
  Tokens::Capture_Scan_State(state.State);
  state.Source_Text = Sinput::Current_Text;
  state.Source_File = Sinput::Current_File;
}

void Restore_State(const Project_Scan_State& state) {
  Tokens::Reinstate_Scan_State(state.State);
  Sinput::Current_Text = state.Source_Text;
  Sinput::Current_File = state.Source_File;
}

Sinput::File_Index Load_File_Source(std::string_view path) {
  Sinput::File_Index file = Sinput::Load_Source(path);
  if (No_File_Loaded) {
    Sinput::Root_File = file;
    No_File_Loaded = false;
  }
  return file;
}

bool Starts_As_Subunit(Sinput::File_Index source_file) {
  using Tokens::Token_Kind;
  Project_Scanner::Start(-1, source_file);
  for (;;) {
    Project_Scanner::Next_Token();
    switch (Tokens::Current_Token) {
      case Token_Kind::TOK_FUNCTION:
      case Token_Kind::TOK_GENERIC:
      case Token_Kind::TOK_PACKAGE:
      case Token_Kind::TOK_PROCEDURE:
      case Token_Kind::TOK_EOF:
        return false;
      case Token_Kind::TOK_SEPARATE:
        return true;
      default:
        break;
    }
  }
}

}  // namespace Project_Source_Input
