// Character sets: which 8-bit characters may stand in identifiers, and how
// they fold to upper and lower case, for the selected identifier set.
#pragma once

#include <array>
#include <cstdint>

namespace Char_Sets {

// Indexed by the unsigned 8-bit code. Empty until Build_Tables runs.
extern char Fold_Upper[256];
extern char Fold_Lower[256];
extern bool Identifier_Char[256];

using Fold_Table = std::array<char, 256>;

// The ten constant fold tables, built by the compiler: the upper-case form of
// each identifier character, a blank for every other character.
extern const Fold_Table Fold_Latin_1;
extern const Fold_Table Fold_Latin_2;
extern const Fold_Table Fold_Latin_3;
extern const Fold_Table Fold_Latin_4;
extern const Fold_Table Fold_Cyrillic;
extern const Fold_Table Fold_PC_437;
extern const Fold_Table Fold_PC_850;
extern const Fold_Table Fold_Latin_9;
extern const Fold_Table Fold_Full_Upper_Half;
extern const Fold_Table Fold_No_Upper_Half;

// Empties the three tables above until Build_Tables.
void Start_Up();

// Derives Fold_Upper, Fold_Lower and Identifier_Char from the table that
// Options::Settings.Identifier_Set selects.
void Build_Tables();

// True when the character differs from its upper fold: lower-case letters,
// and every non-identifier character except the blank.
bool Is_Lower(char c);
// True when the character differs from its lower fold.
bool Is_Upper(char c);

}  // namespace Char_Sets
