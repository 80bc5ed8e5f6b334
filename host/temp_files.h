// Temporary files: made in the directory named by TMPDIR when that is an
// absolute path, else in the current directory; and files replaced whole
// through a temporary file beside them.
#pragma once

#include <csignal>
#include <string>
#include <string_view>

#include "namet.h"

namespace Temp_Files {

// The directory temporary files go to; empty: the current directory.
extern std::string Temporary_Directory;

// Start-up of what both programs read (Replace_File): no temporary file
// under way, and the process id not yet asked for.
void Start_Up();

// Start-up of what only project reading reads (Create_In_Temp_Dir): reads
// TMPDIR and keeps it, normalized, when it is absolute; nothing announced.
void Start_Up_Temporary_Directory();

struct Temp_File {
  int Descriptor = -1;                         // -1: no file could be made
  Namet::Name_Ref Name = Namet::Null_Name;  // the file's full path
};

// Creates a new temporary file and opens it for writing. Under -v the
// directory is announced once, before the first file made in it.
Temp_File Create_In_Temp_Dir();

// ---------------------------------------------------------------------------
// A file replaced whole: the new text goes to a temporary file in the
// target's directory, which is then renamed over the target, so that the
// target is at every moment either the old file or the whole new one.

// The signals on which a program ends without leaving a temporary file
// behind.
inline constexpr int Interrupt_Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The step of Replace_File that failed.
enum class Replace_Failure { NONE, CREATE, WRITE, RENAME };

// Writes text to a new file beside target, named prefix & the process id &
// ".tmp" (".<n>" before ".tmp" when that name is taken), and renames it to
// target. Mode: the permission bits of the new file whatever the umask, or
// -1 for 0666 less the umask. On a failure no temporary file is left and
// errno tells why.
Replace_Failure Replace_File(std::string_view target, std::string_view prefix,
                             std::string_view text, int mode = -1);

// Installs, on each interrupt signal that the program does not ignore, a
// handler that removes the temporary file of a Replace_File under way and
// then ends the program by that signal.
void Remove_Temporary_On_Interrupts();

}  // namespace Temp_Files
