// String table: string values built at the end of one character table.
#include "stringt.h"

#include "console.h"
#include "namet.h"
#include "table.h"
#include "tree_io.h"

namespace Stringt {

namespace {

// The characters are indexed from 0. Strings are indexed from First_String, so a String_Ref is
// directly a slot of Strings.
constinit Table<Types::Char_Code> String_Chars{"String_Chars", "stringt:45", 0, 2500, 150};
constinit Table<String_Record> Strings{"Strings", "stringt:62", First_String, 500, 150};

// Characters past the end of the work buffer are dropped, as by every other
// writer of the buffer.
void Append_Chars(String_Ref s, int32_t from) {
  // The length is read once up front. Work_Length restarts at from: 0 to load, the current length
  // to append.
  int32_t length = Length_Of(s);
  Namet::Work_Length = from;
  for (int32_t j = 1; j <= length; j++) {
    // Char_Of_Code runs for every character, even those later dropped. A code that does not fit a
    // char raises "types:131" there.
    char c = Types::Char_Of_Code(Char_At(s, j));
    if (Namet::Work_Length < Namet::Max_Work_Length) Namet::Work_Buffer[++Namet::Work_Length] = c;
  }
}

}  // namespace

// Reset also unfreezes both tables and empties them, so identifiers count again from First_String.
void Start_Up_Data() {
  String_Chars.Reset();
  Strings.Reset();
}

void Set_Up() { Start_Up_Data(); }

void Begin_String() {
  Strings.Grow_By_One();
  // The new record starts at the next free character with length 0. Every later addition extends
  // this last record, so it must stay last until finished.
  Strings.Last_Item() = String_Record{String_Chars.Last() + 1, 0};
}

void Begin_Copy(String_Ref s) {
  // The record is taken by value because Begin_String may move Strings' storage.
  String_Record source = Strings[s];
  Begin_String();
  // The characters of the string just finished can be shared in place.
  if (source.Start + source.Length == String_Chars.Last() + 1) {
    // Example: with "older" at 0..4 and "last" at 5..8, 5 + 4 = 9 = Last() + 1, so the copy starts
    // at 5 and new characters extend the shared run.
    Strings.Last_Item().Start = source.Start;
  } else {
    for (int32_t i = 0; i < source.Length; i++) {
      Types::Char_Code code = String_Chars[source.Start + i];  // before the storage may move
      String_Chars.Add_Item(code);
    }
  }
  // Characters added by the copy go straight to String_Chars, so the length is set here once.
  Strings.Last_Item().Length = source.Length;
}

void Add_String_Char(Types::Char_Code code) {
  String_Chars.Add_Item(code);
  Strings.Last_Item().Length++;
}

void Add_Char(char c) { Add_String_Char(Types::Code_Of(c)); }

void Add_Text(std::string_view text) {
  for (char c : text) Add_Char(c);
}

void Add_String(String_Ref s) {
  int32_t length = Length_Of(s);
  for (int32_t j = 1; j <= length; j++) Add_String_Char(Char_At(s, j));
}

void Add_Decimal(int32_t value) {
  // The magnitude is taken in 64 bits so that the most negative value has one.
  int64_t magnitude = value;
  if (magnitude < 0) {
    Add_Char('-');
    magnitude = -magnitude;
  }
  // A 32-bit magnitude has at most 10 digits. Digits are gathered lowest first; for -2147483648
  // that is "8463847412", then they are written in reverse after the '-'. The do-while gives "0"
  // for zero.
  char digits[12];
  int n = 0;
  do {
    digits[n++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  while (n > 0) Add_Char(digits[--n]);
}

void Drop_Last_Char() {
  // This acts on the top of both tables, which is the string under construction.
  String_Chars.Shrink_By_One();
  Strings.Last_Item().Length--;
}

// Closing needs no work: the identifier is just the last record.
String_Ref Finish_String() { return Strings.Last(); }

String_Ref From_Work_Buffer() {
  Begin_String();
  // The work buffer is 1-based and holds Work_Length characters.
  for (int32_t j = 1; j <= Namet::Work_Length; j++) Add_Char(Namet::Work_Buffer[j]);
  return Finish_String();
}

int32_t Length_Of(String_Ref s) { return Strings[s].Length; }

Types::Char_Code Char_At(String_Ref s, int32_t position) {
  // Null_String is below First_String, so it is rejected here too.
  if (s < First_String || s > Strings.Last() || position < 1 || position > Strings[s].Length) {
    Types::Raise_Internal_Error("stringt:106");
  }
  return String_Chars[Strings[s].Start + position - 1];
}

bool Equal(String_Ref left, String_Ref right) {
  int32_t length = Length_Of(left);
  if (length != Length_Of(right)) return false;
  for (int32_t j = 1; j <= length; j++) {
    if (Char_At(left, j) != Char_At(right, j)) return false;
  }
  return true;
}

void Load_Into_Work_Buffer(String_Ref s) { Append_Chars(s, 0); }

void Append_To_Work_Buffer(String_Ref s) { Append_Chars(s, Namet::Work_Length); }

void Freeze() {
  // After trimming, storage is exactly the used slots, so any growth raises until Thaw.
  String_Chars.Set_Frozen(true);
  Strings.Set_Frozen(true);
  String_Chars.Trim_Storage();
  Strings.Trim_Storage();
}

void Thaw() {
  String_Chars.Set_Frozen(false);
  Strings.Set_Frozen(false);
}

const Types::Char_Code* Chars_Address() { return String_Chars.Storage_Address(); }
const String_Record* Strings_Address() { return Strings.Storage_Address(); }

void Print_Hex_Byte(uint8_t byte) {
  static constexpr char Hex_Digits[] = "0123456789abcdef";
  Console::Put_Char(Hex_Digits[byte / 16]);
  Console::Put_Char(Hex_Digits[byte % 16]);
}

void Print_Char_Code(Types::Char_Code code) {
  // Codes 32..126 print as themselves. Others go in brackets, with four hex digits above 255 and
  // two otherwise: 7 prints ["07"], 0x0101 prints ["0101"].
  if (code >= 32 && code <= 126) {
    Console::Put_Char(char(code));
    return;
  }
  Console::Put_Text("[\"");
  if (code > 255) Print_Hex_Byte(uint8_t(code / 256));
  Print_Hex_Byte(uint8_t(code % 256));
  Console::Put_Text("\"]");
}

void Print_Entry(String_Ref s) {
  if (s == Null_String) {
    Console::Put_Text("no string");
    return;
  }
  Console::Put_Char('"');
  int32_t length = Length_Of(s);
  for (int32_t j = 1; j <= length; j++) {
    Types::Char_Code code = Char_At(s, j);
    // A quote inside the string is doubled, so the printed entry stays one quoted literal.
    if (code == '"') {
      Console::Put_Text("\"\"");
    } else {
      Print_Char_Code(code);
    }
  }
  Console::Put_Char('"');
}

// --- Tree files ---------------------------------------------------------------

void Save_To_Tree() {
  // Load_From_Tree must read in this same order.
  String_Chars.Save_To_Tree();
  Strings.Save_To_Tree();
}

void Load_From_Tree() {
  String_Chars.Load_From_Tree();
  Strings.Load_From_Tree();
}

}  // namespace Stringt
