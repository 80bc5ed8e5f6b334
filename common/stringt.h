// String table: string values as sequences of 16-bit character codes, each
// identified by a String_Ref. A string is built at the end of the table and
// then closed; its identifier stays valid for the rest of the run.
#pragma once

#include <cstdint>
#include <string_view>

#include "types.h"

namespace Stringt {

using String_Ref = int32_t;

inline constexpr String_Ref Null_String = 400000000;
inline constexpr String_Ref First_String = 400000001;

struct String_Record {
  int32_t Start = 0;   // index in the character table of the first character
  int32_t Length = 0;  // number of characters
};

void Start_Up_Data();
void Set_Up();

// Building: Begin_String or Begin_Copy, additions and drops, Finish_String.
// Nothing else may add characters in between.
void Begin_String();
void Begin_Copy(String_Ref s);
void Add_String_Char(Types::Char_Code code);
void Add_Char(char c);
void Add_Text(std::string_view text);
void Add_String(String_Ref s);
void Add_Decimal(int32_t value);
void Drop_Last_Char();
String_Ref Finish_String();
String_Ref From_Work_Buffer();

// Reading.
int32_t Length_Of(String_Ref s);
Types::Char_Code Char_At(String_Ref s, int32_t position);  // position from 1
bool Equal(String_Ref left, String_Ref right);
void Load_Into_Work_Buffer(String_Ref s);
void Append_To_Work_Buffer(String_Ref s);

void Freeze();
void Thaw();
const Types::Char_Code* Chars_Address();
const String_Record* Strings_Address();

// Debug writers through the console.
void Print_Hex_Byte(uint8_t byte);
void Print_Char_Code(Types::Char_Code code);
void Print_Entry(String_Ref s);

// --- Tree files ---------------------------------------------------------------

// The characters, then the string records.
void Save_To_Tree();
void Load_From_Tree();

}  // namespace Stringt
