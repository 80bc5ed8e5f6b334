// Loading project files into source buffers, and saving and restoring the
// whole scanner state around a project file read in the middle of another.
#pragma once

#include <string_view>

#include "sinput.h"
#include "tokens.h"

namespace Project_Source_Input {

// The scanner's saved variables with the file and text being scanned; a new
// one has no source text.
struct Project_Scan_State {
  Tokens::Scan_State State;
  Sinput::Source_Text Source_Text;
  Sinput::File_Index Source_File = Sinput::No_File;
};

// Unit start-up: no project file has been loaded yet.
void Start_Up();

void Save_State(Project_Scan_State& state);
// The scanner continues exactly where it was when state was saved.
void Restore_State(const Project_Scan_State& state);

// Loads the file at path and gives its index, 0 when it cannot be read. The
// first call of the run makes its result Sinput::Root_File. Does not start
// the scanner.
Sinput::File_Index Load_File_Source(std::string_view path);

// Scans the start of source_file and tells whether it begins as a subunit
// ("separate" before any function, generic, package or procedure).
bool Starts_As_Subunit(Sinput::File_Index source_file);

}  // namespace Project_Source_Input
