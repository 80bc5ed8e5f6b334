// The Makefile being written, held in memory line by line until it is
// complete, so that the generator can mark a position, take back the lines
// written after it, and leave out single lines whose need shows only later.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Makefile_Writer {

// Index of a line, counted from 1.
using Line_Position = int32_t;

// Buffer size a line gets when it first becomes current.
inline constexpr int32_t Initial_Line_Length = 50;
// Line entries at start-up; the array doubles when full.
inline constexpr int32_t Initial_Line_Count = 100;

// Start-up: the line array with its first entries, line 1 current and
// empty, no file open, no Makefile created.
void Initialize();

// Starts the Makefile Name at line 1 (an existing file of that name is
// replaced once it is finished). A name too long for a file name, or in a
// directory that does not take new files, stops the run here ("cannot
// create"), before anything is written. Nothing reaches the disk before
// Finish_Makefile, which writes the text to a temporary file in the same
// directory and renames it into place, so no run leaves a partly written
// Makefile or a temporary file behind.
void Open_Makefile(std::string_view name);

// The absolute, normalised name of the open Makefile.
std::string Makefile_Name();

// Text with each control character in the bracket notation of the project
// files (["0A"] for a line feed), so that it stands on one line of a message.
std::string Visible_Text(std::string_view text);

// A control character: the codes below 32 and 127.
bool Is_Control_Code(unsigned char code);

void Append_Text(std::string_view s);
// Ends the current line and starts the next one.
void Close_Line();

// A mark: the position of the current line, which must be empty.
Line_Position Current_Position();
// Forgets every line from Position on; Position becomes the current line.
void Drop_Lines_From(Line_Position position);
// Leaves the complete line at Position out of the file.
void Omit_Line(Line_Position position);

// Writes the kept lines (one trailing backslash of each dropped), closes
// the file and puts it in place. A kept line holding a control character
// other than the tab stops the run before anything is written.
// A name that has become a directory is found here ("cannot create"); a
// failed write or close ("cannot close a Makefile") leaves the old file of
// the name.
void Finish_Makefile();

// Deletes every Makefile created in this run, the open one included.
void Remove_Created_Makefiles();

}  // namespace Makefile_Writer
