// Tree files: the byte stream through which the tables and settings of a run
// are saved and restored -- integers, Booleans, characters, strings and
// run-length compressed raw data, through one 8192-byte buffer on an open
// file descriptor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tree_IO {

// Raised when a tree file does not hold what its reader expects. Message is
// the location of the failed check, such as "tree_io:227". The reader does
// not recover: what was being loaded is left partly filled.
struct Tree_Format_Error {
  static constexpr std::string_view Full_Name = "TREE_IO.TREE_FORMAT_ERROR";
  std::string Message;
};

[[noreturn]] void Raise_Tree_Format_Error(std::string_view location);

inline constexpr int32_t Buffer_Size = 8192;

// Unit start-up: makes Tree_Format_Error known by its full name (it carries
// it as Full_Name, so nothing is left to do at run time).
void Start_Up_Data();

// Writing. Write_Initialize switches the console to standard error, so that
// trace lines never mix with a tree file written to standard output.
void Write_Initialize(int descriptor);
void Put_Integer(int32_t value);
void Put_Boolean(bool value);
void Put_Char(char c);
void Put_Packed_Data(const void* data, int32_t length);
void Put_String(std::string_view text);
void Write_Byte(uint8_t byte);
// A short write ends the program with exit status 2 after the line
// "fatal error: disk full" on standard error.
void Write_Buffer();
void Write_Terminate();

// Reading.
void Read_Initialize(int descriptor);
int32_t Get_Integer();
bool Get_Boolean();
char Get_Char();
void Get_Packed_Data(void* data, int32_t length);
// Packed data of the given length handed back as a new string; the storage
// grows with the data actually read, so a corrupt length cannot ask for more
// memory than the file can fill.
std::string Get_Packed_Text(int32_t length);
std::string Get_String();
uint8_t Read_Byte();
void Read_Buffer();
// Raises Tree_Format_Error ("tree_io:385") unless the file is exhausted.
void Read_Terminate();

}  // namespace Tree_IO
