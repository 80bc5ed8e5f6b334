// Source buffers: every loaded source file held whole in memory, all of
// them in one range of positions, and the way back from a position to its
// file, line and column.
#pragma once

#include <cstdint>
#include <string_view>

#include "name_casing.h"
#include "namet.h"

namespace Sinput {

using Position = int32_t;
using File_Index = int32_t;

inline constexpr Position No_Position = -1;
inline constexpr File_Index No_File = 0;
// File index of the fixed internal text (positions 1 .. 81) that the text
// getters answer for; no loaded file uses it.
inline constexpr File_Index Internal_File = -1;
// Appended after the last character of every loaded text.
inline constexpr char End_Of_File_Char = 26;

// The text of one file addressed by source position: text[p] is the
// character at position p, for First_Position <= p <= Last_Position.
struct Source_Text {
  const char* Chars = nullptr;  // Chars[0] is the character at First
  Position First = 0;

  char operator[](Position p) const { return Chars[p - First]; }
  bool Is_Empty() const { return Chars == nullptr; }
};

// One loaded file, the element of table "Source_File".
struct Loaded_File {
  Namet::Name_Ref Simple_Name = Namet::Null_Name;
  uint8_t Kind_Flag = 1;
  Namet::Name_Ref Message_Name = Namet::Null_Name;
  Namet::Name_Ref Listing_Name = Namet::Null_Name;
  Namet::Name_Ref Loaded_Path = Namet::Null_Name;
  Namet::Name_Ref Listing_Path = Namet::Null_Name;
  Namet::Name_Ref Message_Path = Namet::Null_Name;
  bool First_Spare_Flag = false;
  bool Second_Spare_Flag = false;
  int32_t Line_Map_Count = 0;
  int32_t First_Mapped_Line = 0;
  char* Text = nullptr;  // Text[0] is the character at First_Position
  Position First_Position = 0;
  Position Last_Position = -1;
  char Stamp_Text[14] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  uint32_t Text_Checksum = 0;
  int32_t Number_Of_Lines = 1;
  Name_Casing::Casing_Kind Reserved_Case_Style = Name_Casing::Casing_Kind::UNKNOWN;
  Name_Casing::Casing_Kind Ident_Case_Style = Name_Casing::Casing_Kind::UNKNOWN;
  Position Instance_Position = No_Position;
  File_Index Template_File = 0;
  int32_t Position_Adjust = 0;
  Position* Line_Starts = nullptr;  // Line_Starts[n - 1] is the start of line n
  int32_t* Line_Map = nullptr;      // Line_Map[n - 1] is the logical line of line n
  int32_t Line_Capacity = 0;
};

// The file being scanned and its text; the scanner's start and the restore
// of a saved scan state set them.
extern File_Index Current_File;
extern Source_Text Current_Text;
// The first project file loaded; the -v summary counts its lines.
extern File_Index Root_File;

// Start-up: empties table "Source_File" and the position cache.
void Start_Up();
void Initialize();

// Loads the whole file at path and gives its index, or 0 when the path is
// empty, cannot be opened, is not a regular file, cannot be read in full,
// or would not fit in the remaining range of positions.
File_Index Load_Source(std::string_view path);

File_Index File_Of_Position(Position p);
int32_t Line_Of_Position(Position p);
int32_t Column_Of_Position(Position p);
int32_t Logical_Line_Of_Position(Position p);
int32_t Line_Number_For_Listing(int32_t line, File_Index file);
Position Line_Start_Of_Position(Position p);
Position Line_Start_Of_Line(int32_t line, File_Index file);
int32_t Line_Count_Of(File_Index file);
Position Previous_Line_Start(Position p);
Position Offset_In_File(Position p);

// Passes the line terminator at p in Current_Text and records the start of
// the next line; Physical is False for a vertical tab or form feed.
struct Skipped_Terminator {
  Position New_Position;
  bool Physical;
};
Skipped_Terminator Skip_Line_Terminator(Position p);

void Add_Line_Start(File_Index file, Position p);
void Allocate_Line_Tables(File_Index file, int32_t new_capacity);
void Trim_Line_Tables(File_Index file);

// Field getters.
Source_Text Text_Of(File_Index file);
Position First_Position_Of(File_Index file);
Position Last_Position_Of(File_Index file);
Namet::Name_Ref Message_Name_Of(File_Index file);
Namet::Name_Ref Listing_Name_Of(File_Index file);
Namet::Name_Ref Listing_Path_Of(File_Index file);
Namet::Name_Ref Message_Path_Of(File_Index file);
Name_Casing::Casing_Kind Ident_Case_Of(File_Index file);
Name_Casing::Casing_Kind Reserved_Case_Of(File_Index file);
Position Instance_Position_Of(File_Index file);
Namet::Name_Ref Simple_Name_Of(File_Index file);
uint8_t Kind_Flag_Of(File_Index file);
Namet::Name_Ref Loaded_Path_Of(File_Index file);
int32_t First_Mapped_Line_Of(File_Index file);
int32_t Line_Map_Count_Of(File_Index file);
bool First_Spare_Flag_Of(File_Index file);
bool Second_Spare_Flag_Of(File_Index file);
uint32_t Text_Checksum_Of(File_Index file);
File_Index Template_File_Of(File_Index file);
std::string_view Stamp_Of(File_Index file);

void Set_Ident_Case(File_Index file, Name_Casing::Casing_Kind casing);
void Set_Reserved_Case(File_Index file, Name_Casing::Casing_Kind casing);
void Set_Second_Spare_Flag(File_Index file, bool value);

File_Index Last_File();
void Lock();

int32_t Instance_Depth(Position p);
Position Outermost_Instance_Position(Position p);
Position Template_Position(Position p);

void Register_Line_Map(Namet::Name_Ref full_name, Namet::Name_Ref simple_name,
                       int32_t mapped_line, int32_t line_after);

// Message_Name ':' logical line, and " instantiated at " for each enclosing
// instantiation, into Namet::Work_Buffer followed by a NUL character; a text
// that would fill the buffer is cut by one character to leave room for it.
void Build_Position_Text(Position p);
void Put_Position(Position p);
void Put_Position_Line(Position p);
void Put_Stamp(File_Index file);

// --- Tree files ---------------------------------------------------------------

// Table "Source_File", then for every real file its line starts, its line
// map when it has line-map registrations, and its text. A loaded
// instantiation copy gets its own copies of its template's text and line
// tables. The load replaces every loaded file and empties the position
// cache and the current file.
void Save_To_Tree();
void Load_From_Tree();

}  // namespace Sinput
