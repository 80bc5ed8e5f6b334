// The name table: name texts stored once in Name_Chars, one record per name
// in Name_Entries, and a hash of 4096 buckets over the names of two or more
// characters.
#include "namet.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "console.h"
#include "debug_flags.h"
#include "options.h"
#include "table.h"
#include "tree_io.h"
#include "types.h"
#include "wide_chars.h"

namespace Namet {

char Work_Buffer[Max_Work_Length + 1];
int32_t Work_Length = 0;

namespace {

constinit Table<char> Name_Chars{"Name_Chars", "namet:379", 0, 50000, 100};
constinit Table<Name_Record> Name_Entries{"Name_Entries", "namet:410", First_Name, 6000, 100};
Name_Ref Hash_Table[Hash_Buckets];

// The lookup index beside the chains. The hash of the buckets reads at most
// twelve characters, so names with a long common part crowd into a few
// chains; lookups go instead through an open-addressing index over the
// whole text, which holds exactly the chained names, and the last name of
// each chain is kept so that a new name is appended without a walk. The
// chains stay as they are for everything else that reads them.
struct Index_Slot {
  Name_Ref Name = Null_Name;  // Null_Name: free slot
  uint32_t Hash = 0;
};
constexpr int32_t First_Index_Size = 8192;  // a power of two
constinit Table<Index_Slot> Name_Index{"Name_Index", "namet:index", 0, First_Index_Size, 100};
int32_t Index_Used = 0;
Name_Ref Chain_Tail[Hash_Buckets];

bool Is_Upper_Letter(char c) { return c >= 'A' && c <= 'Z'; }
bool Is_Lower_Letter(char c) { return c >= 'a' && c <= 'z'; }
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

bool In_Table(Name_Ref name) { return name >= First_Name && name <= Name_Entries.Last(); }

const Name_Record& Checked(Name_Ref name, std::string_view check) {
  if (!In_Table(name)) Types::Raise_Internal_Error(check);
  return Name_Entries[name];
}

std::string_view Text_View(const Name_Record& entry) {
  return std::string_view(&Name_Chars[entry.Text_Start + 1], size_t(entry.Text_Length));
}

// Appends the buffer's text and its NUL to Name_Chars and returns the new
// entry; the caller links it into a chain if it is to be found again.
Name_Ref Enter_Buffer() {
  Name_Record entry;
  entry.Text_Start = Name_Chars.Last();
  entry.Text_Length = int16_t(Work_Length);
  Name_Entries.Add_Item(entry);
  for (int32_t i = 1; i <= Work_Length; i++) Name_Chars.Add_Item(Work_Buffer[i]);
  Name_Chars.Add_Item('\0');
  return Name_Entries.Last();
}

// Shift counts of the short-name hash, one row per length 2 .. 12.
constexpr int Hash_Shifts[11][12] = {
    {6, 0},
    {8, 0, 4},
    {9, 6, 3, 0},
    {7, 0, 5, 10, 3},
    {8, 4, 0, 6, 10, 2},
    {5, 3, 7, 9, 2, 0, 1},
    {7, 9, 5, 1, 4, 2, 3, 0},
    {9, 11, 7, 5, 2, 1, 3, 4, 0},
    {9, 8, 6, 5, 2, 3, 1, 7, 4, 0},
    {9, 3, 5, 1, 10, 8, 6, 4, 7, 2, 0},
    {8, 10, 11, 6, 9, 7, 3, 5, 2, 1, 4, 0},
};

// The bucket of a text (the hash of Hash_Of_Buffer).
int32_t Bucket_Of(std::string_view text) {
  auto code = [&text](int32_t position) { return uint32_t(static_cast<unsigned char>(text[size_t(position - 1)])); };
  int32_t length = int32_t(text.size());
  if (length == 0) return 0;
  if (length == 1) return int32_t(code(1));
  uint32_t h = 0;
  if (length <= 12) {
    const int* shifts = Hash_Shifts[length - 2];
    for (int32_t i = 1; i <= length; i++) h += code(i) << shifts[i - 1];
    return int32_t(h % Hash_Buckets);
  }
  // Six odd-numbered characters from the front and six even-numbered ones
  // from the back; the first weighs most.
  int32_t m = length / 2 * 2;
  const int32_t order[] = {m - 10, 3, m - 8, 5, m - 6, 7, m - 4, 9, m - 2, 11, m};
  h = code(1);
  for (int32_t position : order) h = 2 * h + code(position);
  return int32_t(h % Hash_Buckets);
}

// --- Lookup index -------------------------------------------------------------

// A hash of the whole text, eight characters at a time.
uint32_t Text_Hash(std::string_view text) {
  constexpr uint64_t Multiplier = 0xff51afd7ed558ccdULL;
  uint64_t h = 0x9e3779b97f4a7c15ULL ^ text.size();
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    h = (h ^ word) * Multiplier;
    h ^= h >> 32;
  }
  if (i < text.size()) {
    uint64_t word = 0;
    for (size_t j = text.size(); j > i; j--) word = word << 8 | static_cast<unsigned char>(text[j - 1]);
    h = (h ^ word) * Multiplier;
  }
  h ^= h >> 29;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 32;
  return uint32_t(h);
}

int32_t Index_Mask() { return Name_Index.Last(); }

// The slot that holds the text, or the free slot where it would go.
int32_t Index_Slot_Of(std::string_view text, uint32_t hash) {
  int32_t mask = Index_Mask();
  for (int32_t slot = int32_t(hash) & mask;; slot = (slot + 1) & mask) {
    const Index_Slot& s = Name_Index[slot];
    if (s.Name == Null_Name) return slot;
    if (s.Hash == hash) {
      const Name_Record& entry = Name_Entries[s.Name];
      if (entry.Text_Length == int32_t(text.size()) && Text_View(entry) == text) return slot;
    }
  }
}

void Empty_Index(int32_t size) {
  Name_Index.Set_Top(-1);
  Name_Index.Set_Top(size - 1);
  for (int32_t slot = 0; slot < size; slot++) Name_Index[slot] = Index_Slot{};
  Index_Used = 0;
}

// Puts a chained name into the index unless its text is there already (a
// chain walk finds the first of equal texts, so the first one stays).
void Index_Name(Name_Ref name) {
  std::string_view text = Text_View(Name_Entries[name]);
  uint32_t hash = Text_Hash(text);
  int32_t slot = Index_Slot_Of(text, hash);
  if (Name_Index[slot].Name != Null_Name) return;
  Name_Index[slot] = Index_Slot{name, hash};
  Index_Used++;
}

// The index and the chain tails made again from the chains, with room for
// at least twice the chained names. A name is indexed only in the chain
// that its text hashes to, where a walk would find it; a chain that leaves
// the table or runs longer than the table is followed no further.
void Rebuild_Index(int32_t size) {
  int32_t chained = 0;
  for (Name_Ref head : Hash_Table) {
    for (Name_Ref n = head; n != Null_Name && In_Table(n) && chained <= Entry_Count();
         n = Name_Entries[n].Chain_Next) {
      chained++;
    }
  }
  while (size < 2 * (chained + 1)) size *= 2;
  Empty_Index(size);
  for (int32_t bucket = 0; bucket < Hash_Buckets; bucket++) {
    Chain_Tail[bucket] = Null_Name;
    int32_t steps = 0;
    for (Name_Ref n = Hash_Table[bucket]; n != Null_Name && In_Table(n) && steps <= Entry_Count();
         n = Name_Entries[n].Chain_Next, steps++) {
      Chain_Tail[bucket] = n;
      if (Bucket_Of(Text_View(Name_Entries[n])) == bucket) Index_Name(n);
    }
  }
}

// --- Decoding ---------------------------------------------------------------

// The decoder reads the loaded text and writes the decoded one, at most
// Max_Work_Length characters; further characters are dropped.
struct Decoder {
  std::string source;
  int32_t p = 1;  // next position in source, 1-based
  char out[Max_Work_Length + 1];
  int32_t out_last = 0;

  char At(int32_t position) const {
    return position >= 1 && position <= int32_t(source.size()) ? source[size_t(position - 1)]
                                                                : '\0';
  }
  int32_t Length() const { return int32_t(source.size()); }

  void Put(char c) {
    if (out_last < Max_Work_Length) out[++out_last] = c;
  }

  uint32_t Hex_Digit() {
    char c = At(p++);
    if (Is_Digit(c)) return uint32_t(c - '0');
    if (c >= 'a' && c <= 'f') return uint32_t(c - 'a' + 10);
    Types::Raise_Internal_Error("namet:336");
  }

  bool Starts_Sequence() const {
    char next = At(p + 1);
    return p < Length() && !Is_Upper_Letter(next) && next != '_';
  }

  void Copy_One() {
    char c = At(p);
    if ((c == 'U' || c == 'W') && Starts_Sequence()) {
      p++;
      uint32_t code = 0;
      for (int i = 0; i < (c == 'U' ? 2 : 4); i++) code = code * 16 + Hex_Digit();
      if (c == 'U') {
        Put(static_cast<char>(static_cast<unsigned char>(code)));
      } else {
        Wide_Chars::Store_Wide(Types::Char_Code(code), std::span<char>(out), out_last);
      }
      return;
    }
    Put(c);
    p++;
  }

  void Operator() {
    p++;  // the "O"
    Put('"');
    for (size_t entry = 0; entry + 4 <= Operator_Codes.size(); entry += 4) {
      if (Operator_Codes[entry] != At(p) || Operator_Codes[entry + 1] != At(p + 1)) continue;
      if (Operator_Codes[entry + 2] != ' ') {
        Put(Operator_Codes[entry + 2]);
        if (Operator_Codes[entry + 3] != ' ') Put(Operator_Codes[entry + 3]);
        Put('"');
        while (Is_Lower_Letter(At(p))) p++;
        return;
      }
      break;
    }
    while (Is_Lower_Letter(At(p))) Copy_One();
    Put('"');
  }

  void Run() {
    while (p <= Length()) {
      char c = At(p);
      if (c == 'Q' && p < Length()) {
        p++;
        Put('\'');
        Copy_One();
        Put('\'');
      } else if (c == 'O' && Starts_Sequence()) {
        Operator();
      } else {
        Copy_One();
      }
    }
  }
};

void Load_Text(std::string_view text) {
  Work_Length = int32_t(std::min(text.size(), size_t(Max_Work_Length)));
  std::memcpy(Work_Buffer + 1, text.data(), size_t(Work_Length));
}

void Print_Chain_Line(int32_t bucket, int32_t length) {
  Console::Put_Text("Hash_Table (");
  Console::Put_Number(bucket);
  Console::Put_Text(") has ");
  Console::Put_Number(length);
  Console::Put_Text(" entries");
  Console::End_Line();
}

}  // namespace

// --- Set-up and entry -------------------------------------------------------

void Start_Up_Data() {
  Name_Chars.Reset();
  Name_Entries.Reset();
  Name_Index.Reset();
  Index_Used = 0;
}

void Set_Up() {
  Name_Chars.Reset();
  Name_Entries.Reset();
  for (int c = 0; c < 256; c++) {
    Name_Record entry;
    entry.Text_Start = Name_Chars.Last();
    entry.Text_Length = 1;
    Name_Entries.Add_Item(entry);
    Name_Chars.Add_Item(static_cast<char>(c));
    Name_Chars.Add_Item('\0');
  }
  std::fill(std::begin(Hash_Table), std::end(Hash_Table), Null_Name);
  Rebuild_Index(First_Index_Size);
}

int32_t Hash_Of_Buffer() { return Bucket_Of(std::string_view(Work_Buffer + 1, size_t(Work_Length))); }

Name_Ref Lookup_Or_Enter() {
  if (Work_Length == 1) return First_Name + Name_Ref(static_cast<unsigned char>(Work_Buffer[1]));
  if (Name_Index.Last() < 0) Rebuild_Index(First_Index_Size);  // not set up: no chains yet
  std::string_view wanted(Work_Buffer + 1, size_t(Work_Length));
  uint32_t hash = Text_Hash(wanted);
  int32_t slot = Index_Slot_Of(wanted, hash);
  if (Name_Index[slot].Name != Null_Name) return Name_Index[slot].Name;
  // The entry is made before it is linked, so a failed growth leaves no
  // chain pointing at a missing entry. New names go to the end of the chain.
  int32_t bucket = Hash_Of_Buffer();
  Name_Ref name = Enter_Buffer();
  if (Chain_Tail[bucket] == Null_Name) {
    Hash_Table[bucket] = name;
  } else {
    Name_Entries[Chain_Tail[bucket]].Chain_Next = name;
  }
  Chain_Tail[bucket] = name;
  if (2 * (Index_Used + 1) > Name_Index.Last() + 1) {
    Rebuild_Index(2 * (Name_Index.Last() + 1));
  } else {
    Name_Index[slot] = Index_Slot{name, hash};
    Index_Used++;
  }
  return name;
}

Name_Ref Enter_New() { return Enter_Buffer(); }

// --- Reading a name back ----------------------------------------------------

void Load_Buffer(Name_Ref name) { Load_Text(Text_View(Checked(name, "namet:567"))); }

std::string Text_Of(Name_Ref name) { return std::string(View_Of(name)); }

std::string_view View_Of(Name_Ref name) { return Text_View(Checked(name, "namet:581")); }

void Append_Name_Text(Name_Ref name) { Append_Text(Text_View(Checked(name, "namet:604"))); }

uint8_t Flag_Byte_Of(Name_Ref name) { return Checked(name, "namet:620").Flag_Byte; }

void Set_Flag_Byte(Name_Ref name, uint8_t value) {
  Checked(name, "namet:1101");
  Name_Entries[name].Flag_Byte = value;
}

int32_t Info_Word_Of(Name_Ref name) { return Checked(name, "namet:630").Info_Word; }

void Set_Info_Word(Name_Ref name, int32_t value) {
  Checked(name, "namet:1111");
  Name_Entries[name].Info_Word = value;
}

// Out-of-range identifiers read as an empty text rather than stray memory.
int32_t Length_Of(Name_Ref name) {
  return In_Table(name) ? Name_Entries[name].Text_Length : 0;
}

std::pair<char, char> Last_Two_Chars(Name_Ref name) {
  if (!In_Table(name) || Name_Entries[name].Text_Length < 2) return {'\0', '\0'};
  std::string_view text = Text_View(Name_Entries[name]);
  return {text[text.size() - 2], text[text.size() - 1]};
}

void Load_Decoded(Name_Ref name) {
  Load_Buffer(name);
  bool encoded = false;
  for (int32_t p = 1; p < Work_Length; p++) {
    char c = Work_Buffer[p];
    if (c == 'U' || c == 'W' || c == 'Q' || c == 'O') encoded = true;
  }
  if (!encoded) return;
  static Decoder decoder;
  decoder.source.assign(Work_Buffer + 1, size_t(Work_Length));
  decoder.p = 1;
  decoder.out_last = 0;
  decoder.Run();
  Work_Length = decoder.out_last;
  std::memcpy(Work_Buffer + 1, decoder.out + 1, size_t(Work_Length));
}

void Load_Decoded_Bracketed(Name_Ref name) {
  Load_Buffer(name);
  if (Work_Length > 0 && (Work_Buffer[1] == 'O' || Work_Buffer[1] == 'Q')) {
    Load_Decoded(name);
    return;
  }
  std::string text(Work_Buffer + 1, size_t(Work_Length));
  size_t p = 0;  // 0-based position in text
  while (p + 1 < text.size()) {
    char c = text[p];
    size_t digits = c == 'U' ? 2 : c == 'W' ? 4 : 0;
    if (Is_Upper_Letter(text[p + 1])) {
      p++;
    } else if (digits > 0 && p + digits < text.size()) {
      std::string bracket = "[\"" + text.substr(p + 1, digits) + "\"]";
      text.replace(p, digits + 1, bracket);
      p += bracket.size();
    } else {
      p++;
    }
  }
  Load_Text(text);
}

void Load_Simple(Name_Ref name) {
  Load_Buffer(name);
  Strip_Qualification();
}

void Load_Decoded_Simple(Name_Ref name) {
  Load_Decoded(name);
  Strip_Qualification();
}

bool Is_Internal_Letter(char c) {
  return Is_Upper_Letter(c) && c != 'O' && c != 'Q' && c != 'U' && c != 'W' && c != 'X';
}

bool Is_Internal_Name(Name_Ref name) {
  Load_Buffer(name);
  if (Work_Length == 0) return false;
  if (Work_Buffer[1] == '_' || Work_Buffer[Work_Length] == '_') return true;
  for (int32_t j = Work_Length; j >= 1; j--) {
    char c = Work_Buffer[j];
    if (Is_Internal_Letter(c)) return true;
    if (c == '_' && j >= 3 && Work_Buffer[j - 1] == '_' && Work_Buffer[j - 2] != '_') return false;
  }
  return false;
}

void Print_Name(Name_Ref name) {
  if (name < First_Name) return;
  Load_Buffer(name);
  Console::Put_Text(std::string_view(Work_Buffer + 1, size_t(Work_Length)));
}

void Print_Decoded(Name_Ref name) {
  if (name < First_Name) return;
  Load_Decoded(name);
  Console::Put_Text(std::string_view(Work_Buffer + 1, size_t(Work_Length)));
}

void Print_Name_Line(Name_Ref name) {
  Print_Name(name);
  Console::End_Line();
}

// --- Building a text in the work buffer -------------------------------------

void Append_Text(std::string_view text) {
  for (char c : text) Append_Char(c);
}

void Append_Decimal(int32_t value) { Append_Text(Types::Decimal_Image(value).View()); }

void Append_Hex_Byte(int32_t value) {
  constexpr std::string_view Digits = "0123456789abcdef";
  Append_Char(Digits[size_t(value >> 4) & 0xF]);
  Append_Char(Digits[size_t(value) & 0xF]);
}

void Append_Encoded_Char(Types::Char_Code code) {
  if (code < 256) {
    char c = static_cast<char>(static_cast<unsigned char>(code));
    if (Is_Lower_Letter(c) || Is_Digit(c)) {
      Append_Char(c);
    } else {
      Append_Char('U');
      Append_Hex_Byte(code);
    }
    return;
  }
  Append_Char('W');
  Append_Hex_Byte(code >> 8);
  Append_Hex_Byte(code & 0xFF);
}

void Load_Char_Literal(Types::Char_Code code) {
  Work_Length = 1;
  Work_Buffer[1] = 'Q';
  Append_Encoded_Char(code);
}

void Strip_Qualification() {
  int32_t last = Work_Length;
  for (int32_t j = last; j >= 2; j--) {
    char c = Work_Buffer[j];
    if (c == 'X') {
      last = j - 1;
      break;
    }
    if (c != 'b' && c != 'n' && c != 'p') break;
  }
  int32_t j = last - 1;
  if (last >= 1 && Work_Buffer[last] == '\'') {
    j = last - 2;
    while (j > 0 && Work_Buffer[j] != '\'') j--;
  }
  while (j > 1) {
    char c = Work_Buffer[j];
    bool double_underscore = c == '_' && Work_Buffer[j + 1] == '_';
    if (c == '$' || (double_underscore && j + 2 <= last && Is_Digit(Work_Buffer[j + 2]))) {
      last = j - 1;
      j = last - 1;
    } else if (double_underscore) {
      std::memmove(Work_Buffer + 1, Work_Buffer + j + 2, size_t(last - j - 1));
      last = last - j - 1;
      break;
    } else {
      j--;
    }
  }
  Work_Length = last;
}

// --- Whole-table operations -------------------------------------------------

void Freeze() {
  Name_Chars.Set_Top(Name_Chars.Last() + 5000);
  Name_Entries.Set_Top(Name_Entries.Last() + 100);
  Name_Chars.Set_Frozen(true);
  Name_Entries.Set_Frozen(true);
  Name_Chars.Trim_Storage();
  Name_Entries.Trim_Storage();
}

void Thaw() {
  Name_Chars.Set_Top(Name_Chars.Last() - 5000);
  Name_Entries.Set_Top(Name_Entries.Last() - 100);
  Name_Chars.Set_Frozen(false);
  Name_Entries.Set_Frozen(false);
  Name_Chars.Trim_Storage();
  Name_Entries.Trim_Storage();
}

void Clear_Info() {
  for (Name_Ref name = First_Name; name <= Name_Entries.Last(); name++) {
    Name_Entries[name].Info_Word = 0;
    Name_Entries[name].Flag_Byte = 0;
  }
}

int32_t Entry_Count() { return Name_Entries.Last() - (First_Name - 1); }

char* Chars_Address() { return Name_Chars.Storage_Address(); }
Name_Record* Entries_Address() { return Name_Entries.Storage_Address(); }

void Chain_Statistics() {
  if (!Debug_Flags::Is_Set('h')) return;
  constexpr int32_t Longest = 50;
  int32_t frequency[Longest + 1] = {};
  for (int32_t bucket = 0; bucket < Hash_Buckets; bucket++) {
    if (Hash_Table[bucket] == Null_Name) {
      frequency[0]++;
      continue;
    }
    int32_t length = 0;
    for (Name_Ref n = Hash_Table[bucket]; n != Null_Name; n = Name_Entries[n].Chain_Next) length++;
    Print_Chain_Line(bucket, length);
    frequency[std::min(length, Longest)]++;
    for (Name_Ref n = Hash_Table[bucket]; n != Null_Name; n = Name_Entries[n].Chain_Next) {
      Console::Put_Text("      ");
      Console::Put_Text(Text_View(Name_Entries[n]));
      Console::End_Line();
    }
  }
  Console::End_Line();
  int64_t names = 0;
  int64_t probes = 0;
  for (int32_t j = 0; j <= Longest; j++) {
    if (frequency[j] == 0) continue;
    Console::Put_Text("Number of hash chains of length ");
    if (j < 10) Console::Put_Char(' ');
    Console::Put_Number(j);
    if (j == Longest) Console::Put_Text(" or greater");
    Console::Put_Text(" = ");
    Console::Put_Number(frequency[j]);
    Console::End_Line();
    if (j > 0) {
      names += frequency[j];
      probes += int64_t(frequency[j]) * (1 + j) * 100;
    }
  }
  Console::End_Line();
  // With no chained name there is nothing to average; the line shows 0.00.
  int64_t average = names == 0 ? 0 : probes / names;
  Console::Put_Text("Average number of probes for lookup = ");
  Console::Put_Number(int32_t(average / 200));
  Console::Put_Char('.');
  int32_t hundredths = int32_t(average % 200 / 2);
  Console::Put_Char(char('0' + hundredths / 10));
  Console::Put_Char(char('0' + hundredths % 10));
  Console::End_Line();
  Console::End_Line();
}

// --- Tree files ---------------------------------------------------------------

void Save_To_Tree() {
  Name_Chars.Save_To_Tree();
  Name_Entries.Save_To_Tree();
  Tree_IO::Put_Packed_Data(Hash_Table, int32_t(sizeof Hash_Table));
}

void Load_From_Tree() {
  Name_Chars.Load_From_Tree();
  Name_Entries.Load_From_Tree();
  Tree_IO::Get_Packed_Data(Hash_Table, int32_t(sizeof Hash_Table));
  Rebuild_Index(First_Index_Size);
}

}  // namespace Namet
