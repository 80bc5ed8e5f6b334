// Character sets: identifier characters and case folding per identifier set.
#include "char_sets.h"

#include <array>
#include <cstring>
#include <string_view>

#include "options.h"

namespace Char_Sets {

char Fold_Upper[256];
char Fold_Lower[256];
bool Identifier_Char[256];

namespace {

constexpr int Hex_Value(std::string_view text, size_t at) {
  auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  return digit(text[at]) * 16 + digit(text[at + 1]);
}

// Reads "xx" or "xx-yy" at `at` into first .. last and moves past it.
constexpr void Read_Range(std::string_view text, size_t& at, int& first, int& last) {
  first = Hex_Value(text, at);
  last = first;
  at += 2;
  if (at < text.size() && text[at] == '-') {
    last = Hex_Value(text, at + 1);
    at += 3;
  }
}

// A fold table from the mapping of its upper half, in hexadecimal: "x" or
// "x-y" maps the codes to themselves, "x>u" or "x-y>u-v" maps them to the
// codes at the same place in u .. v. Codes not named fold to a blank; the
// lower half is the same in every table. Built by the compiler.
consteval Fold_Table Fold_Table_Of(std::string_view mapping) {
  Fold_Table table{};
  for (int c = 0; c < 256; c++) {
    bool kept = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_';
    table[c] = kept ? char(c) : ' ';
  }
  for (int c = 'a'; c <= 'z'; c++) table[c] = char(c - 'a' + 'A');
  size_t at = 0;
  while (at < mapping.size()) {
    int first = 0, last = 0;
    Read_Range(mapping, at, first, last);
    int target = first;
    if (at < mapping.size() && mapping[at] == '>') {
      at++;
      int target_last = 0;
      Read_Range(mapping, at, target, target_last);
    }
    for (int c = first; c <= last; c++) table[c] = char(target + (c - first));
    if (at < mapping.size() && mapping[at] == ' ') at++;
  }
  return table;
}

}  // namespace

constinit const Fold_Table Fold_Latin_1 = Fold_Table_Of("c0-d6 d8-df ff e0-f6>c0-d6 f8-fe>d8-de");
constinit const Fold_Table Fold_Latin_2 = Fold_Table_Of(
    "a1 a3 a5 a6 a9 aa ab ac ae af c0-d6 d8-df b1>a1 b3>a3 b5>a5 b6>a6 b9>a9 ba>aa bb>ab "
    "bc>ac be>ae bf>af e0-f6>c0-d6 f8-fe>d8-de ff>df");
constinit const Fold_Table Fold_Latin_3 = Fold_Table_Of(
    "a1 a5 a6 a9 aa ab ac af c0 c1 c2 c4-cf d1-d6 d8-de b1>a1 b5>a5 b6>a6 b9>a9 ba>aa bb>ab "
    "bc>ac bf>af e0>c0 e1>c1 e2>c2 e4-ef>c4-cf f1-f6>d1-d6 f8-fe>d8-de");
constinit const Fold_Table Fold_Latin_4 = Fold_Table_Of(
    "a1 a3 a5 a6 a9 aa ab ac ae c0-d6 d8-de b1>a1 b3>a3 b5>a5 b6>a6 b9>a9 ba>aa bb>ab bc>ac "
    "be>ae e0-f6>c0-d6 f8-fe>d8-de");
constinit const Fold_Table Fold_Cyrillic = Fold_Table_Of("a1-ac ae-cf d0-ef>b0-cf f1-fc>a1-ac fe>ae ff>af");
constinit const Fold_Table Fold_PC_437 = Fold_Table_Of(
    "80 83 85 88-8f 90 92 93 95-9a a0 a1 a2 a3 a5 a6 a7 e0-eb ed ee fc 81>9a 82>90 84>8e "
    "86>8f 87>80 91>92 94>99 a4>a5");
constinit const Fold_Table Fold_PC_850 = Fold_Table_Of(
    "80 8e 8f 90 92 98 99 9a a5 a6 a7 b5 b6 b7 c7 d1-d8 de e0-e5 e8-eb ed 81>9a 82>90 83>b6 "
    "84>8e 85>b7 86>8f 87>80 88>d2 89>d3 8a>d4 8b>d8 8c>d7 8d>de 91>92 93>e2 94>99 95>e3 "
    "96>ea 97>eb a0>b5 a1>d6 a2>e0 a3>e9 a4>a5 c6>c7 d0>d1 e7>e8 ec>ed");
constinit const Fold_Table Fold_Latin_9 =
    Fold_Table_Of("a6 b4 bc c0-d6 d8-df ff a8>a6 b8>b4 bd>bc be>ff e0-f6>c0-d6 f8-fe>d8-de");
constinit const Fold_Table Fold_Full_Upper_Half = Fold_Table_Of("80-ff");
constinit const Fold_Table Fold_No_Upper_Half = Fold_Table_Of("");

namespace {

// A selecting set character and its table; Latin 1 also answers to 'w'.
struct Selection {
  char set;
  const Fold_Table* table;
};

constexpr Selection Selections[] = {
    {'1', &Fold_Latin_1}, {'2', &Fold_Latin_2},        {'3', &Fold_Latin_3},
    {'4', &Fold_Latin_4}, {'5', &Fold_Cyrillic},       {'p', &Fold_PC_437},
    {'8', &Fold_PC_850},  {'9', &Fold_Latin_9},        {'f', &Fold_Full_Upper_Half},
    {'w', &Fold_Latin_1},
};

const char* Selected_Table(char set) {
  for (const Selection& selection : Selections) {
    if (selection.set == set) return selection.table->data();
  }
  return Fold_No_Upper_Half.data();
}

}  // namespace

void Start_Up() {
  // Empty until Build_Tables, as in a program just loaded.
  std::memset(Fold_Upper, 0, sizeof Fold_Upper);
  std::memset(Fold_Lower, 0, sizeof Fold_Lower);
  std::memset(Identifier_Char, 0, sizeof Identifier_Char);
}

void Build_Tables() {
  std::memcpy(Fold_Upper, Selected_Table(Options::Settings.Identifier_Set), 256);
  std::memcpy(Fold_Lower, Fold_Upper, 256);
  for (int j = 0; j < 256; j++) {
    unsigned char u = static_cast<unsigned char>(Fold_Upper[j]);
    if (u != j) {
      Fold_Lower[u] = char(j);
      Fold_Lower[j] = char(j);
    }
  }
  Fold_Lower[static_cast<unsigned char>(' ')] = ' ';
  for (int j = 0; j < 256; j++) Identifier_Char[j] = Fold_Upper[j] != ' ';
  Identifier_Char[static_cast<unsigned char>('[')] = true;
  if (Options::Settings.Identifier_Set == 'w' &&
      Options::Settings.Wide_Encoding == Wide_Chars::Encoding_Method::WC_HEX_ESCAPE) {
    Identifier_Char[27] = true;
  }
}

bool Is_Lower(char c) { return c != Fold_Upper[static_cast<unsigned char>(c)]; }
bool Is_Upper(char c) { return c != Fold_Lower[static_cast<unsigned char>(c)]; }

}  // namespace Char_Sets
