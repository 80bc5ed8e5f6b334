// The companion command that generated Makefiles run through make's shell
// function: one command per run, its result on standard output without a
// line end, and an exit status.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Vdxcmd {

// The start-up of vdxcmd, run first: the start-ups of the folders below in
// program order, then the result emptied.
void Start_Up();

// Runs the command line (arguments[0] is the program, arguments[1] the
// command word), writes the result on standard output and returns the exit
// status. The usage text ends the program itself.
int Main(std::span<const std::string_view> arguments);

// Ends the program with one line "<tool>: <text>" on standard error and
// status 1: the end of any error that no command handles.
[[noreturn]] void Stop_Unexpected(std::string_view text);

// --- Dispatch and simple commands

// Prints the usage text and ends the program with status 1 unless condition.
void Require_Or_Usage(bool condition);
[[noreturn]] void Print_Usage_And_Exit();

// Appends to the result that Main writes on standard output.
void Put(std::string_view text);

// Reads up to length bytes (fewer at the end of the file) into bytes;
// False on a read error.
bool Read_All(int descriptor, size_t length, std::string& bytes);

// The cat command; returns the exit status.
int Print_File_Contents(std::string_view name);

// The installation prefix of a program found at found_path: the text before
// its final "/bin/", or "" when it does not lie in a directory named bin.
std::string Prefix_Of_Program(std::string_view found_path);

// Looks for a program named name as the host runs it, along the directories
// of path_list (the value of PATH; nullptr when unset); "" when not found.
std::string Find_Program(std::string_view name, const char* path_list);

// --- Path commands

// Every '/' and '\' as '/', each run of separators as one.
std::string Forward_Slash_Form(std::string_view text);

// The join of directory and path read as one path, its "." and ".."
// components resolved lexically wherever they stand (an empty directory
// stands for the current one); a trailing '/' of path stays; "" for an
// empty path.
std::string Normalised_Join(std::string_view directory, std::string_view path);

// The path made absolute against directory, in forward-slash form.
std::string Absolute_Form(std::string_view directory, std::string_view path);

// Writes path; a path ending in "/**" is written ending in '/', followed by
// every directory below it.
void Print_With_Subdirectories(std::string_view path);

// Writes " " and the name of each directory below directory (which ends in
// '/'), each before its own subdirectories; symbolic links are not entered.
void List_Subdirectories(std::string_view directory);

// --- Dependency rewriting and stamping

// " " & the simple name of file & ": ".
std::string Dependency_Target_Text(std::string_view file);

// The text deps writes for the bytes of a dependency file: the rewritten
// file, or in append mode the text that follows the file's own bytes.
std::string Rewritten_Dependencies(std::string_view suffix, std::string_view file,
                                   std::string_view bytes, bool append);

// The deps command; returns the exit status.
int Rewrite_Dependency_File(std::string_view suffix, std::string_view file, bool append);

// The stamp command; returns the exit status.
int Transfer_Time_Stamp(std::string_view file1, std::string_view file2);

}  // namespace Vdxcmd
