// The name table: every name and most texts of a run are stored once and
// known by a 32-bit identifier, so that names are kept, compared and hashed
// as integers. Texts are built in the one shared work buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "types.h"

namespace Namet {

using Name_Ref = int32_t;

inline constexpr Name_Ref Null_Name = 300000000;     // no name; end of a chain
inline constexpr Name_Ref Invalid_Name = 300000001;  // the error name
inline constexpr Name_Ref Error_Name = Invalid_Name;
inline constexpr Name_Ref First_Name = 300000002;    // 300000002 + c: the name of character c

inline constexpr int32_t Max_Work_Length = 16384;
inline constexpr int32_t Hash_Buckets = 4096;

// The shared 1-based work buffer: positions 1 .. Work_Length; slot 0 unused.
extern char Work_Buffer[Max_Work_Length + 1];
extern int32_t Work_Length;

struct Name_Record {
  int32_t Text_Start = 0;  // index in the characters just before the first one
  int16_t Text_Length = 0;
  uint8_t Flag_Byte = 0;
  Name_Ref Chain_Next = Null_Name;
  int32_t Info_Word = 0;
};

// Operator words of encoded operator names: two letters, then the operator
// text in one or two characters; a blank third character keeps the word.
inline constexpr std::string_view Operator_Codes =
    "ab  ad+ an  co& di/ eq= ex**gt> ge>=le<=lt< mo  mu* ne/=no  or  re  su- xo  ";

// Set-up and entry.
void Start_Up_Data();
void Set_Up();
Name_Ref Lookup_Or_Enter();
Name_Ref Enter_New();
int32_t Hash_Of_Buffer();

// Reading a name back. Those marked "checked" raise an internal error for an
// identifier outside 300000002 .. the last entry.
void Load_Buffer(Name_Ref name);                        // checked "namet:567"
std::string Text_Of(Name_Ref name);                     // checked "namet:581"
// The text where the table keeps it, without a copy; valid until the next
// name is entered (the table may move).
std::string_view View_Of(Name_Ref name);                // checked "namet:581"
void Append_Name_Text(Name_Ref name);                   // checked "namet:604"
uint8_t Flag_Byte_Of(Name_Ref name);                    // checked "namet:620"
void Set_Flag_Byte(Name_Ref name, uint8_t value);       // checked "namet:1101"
int32_t Info_Word_Of(Name_Ref name);                    // checked "namet:630"
void Set_Info_Word(Name_Ref name, int32_t value);       // checked "namet:1111"
int32_t Length_Of(Name_Ref name);
// The character before the last, then the last; two NULs for a text shorter
// than 2.
std::pair<char, char> Last_Two_Chars(Name_Ref name);
void Load_Decoded(Name_Ref name);
void Load_Decoded_Bracketed(Name_Ref name);
void Load_Decoded_Simple(Name_Ref name);
void Load_Simple(Name_Ref name);
bool Is_Internal_Name(Name_Ref name);
bool Is_Internal_Letter(char c);
void Print_Name(Name_Ref name);
void Print_Decoded(Name_Ref name);
void Print_Name_Line(Name_Ref name);

// Building a text in the work buffer; every writer stops at 16384
// characters and drops the rest.
inline void Append_Char(char c) {
  if (Work_Length < Max_Work_Length) Work_Buffer[++Work_Length] = c;
}
void Append_Text(std::string_view text);
void Append_Decimal(int32_t value);
void Append_Encoded_Char(Types::Char_Code code);
void Append_Hex_Byte(int32_t value);
void Load_Char_Literal(Types::Char_Code code);
void Strip_Qualification();

// Whole-table operations.
void Freeze();
void Thaw();
void Clear_Info();
int32_t Entry_Count();
char* Chars_Address();
Name_Record* Entries_Address();
void Chain_Statistics();

// --- Tree files ---------------------------------------------------------------

// The characters, the entries, then the 4096 hash buckets.
void Save_To_Tree();
void Load_From_Tree();

}  // namespace Namet
