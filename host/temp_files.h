// Temporary files: made in the directory named by TMPDIR when that is an
// absolute path, else in the current directory.
#pragma once

#include <string>

#include "namet.h"

namespace Temp_Files {

// The directory temporary files go to; empty: the current directory.
extern std::string Temporary_Directory;

// Start-up: reads TMPDIR and keeps it, normalized, when it is absolute.
void Start_Up();

struct Temp_File {
  int Descriptor = -1;                         // -1: no file could be made
  Namet::Name_Ref Name = Namet::Null_Name;  // the file's full path
};

// Creates a new temporary file and opens it for writing. Under -v the
// directory is announced once, before the first file made in it.
Temp_File Create_In_Temp_Dir();

}  // namespace Temp_Files
