// The catalogue of known packages and attributes that project files may
// declare and set, with each attribute's value kind and index kind.
#pragma once

#include <cstdint>
#include <string_view>

#include "namet.h"
#include "prj.h"
#include "table.h"

namespace Prj::Attr {

// Whether an attribute is indexed and how its index compares.
enum class Attribute_Array_Kind : uint8_t {
  SINGLE,                              // not indexed
  ASSOCIATIVE_ARRAY,                   // index compared as written
  CASE_INSENSITIVE_ASSOCIATIVE_ARRAY,  // index compared regardless of case
};

std::string_view Image(Attribute_Array_Kind kind);

struct Attribute_Entry {
  Namet::Name_Ref Attribute_Name = Namet::Null_Name;  // lower case
  Prj::Value_Kind Value_Kind = Prj::Value_Kind::UNDEFINED;
  Attribute_Array_Kind Array_Kind = Attribute_Array_Kind::SINGLE;
  int32_t Next_Attribute = 0;  // next of the same chain; 0 ends it
};

struct Package_Entry {
  Namet::Name_Ref Package_Name = Namet::Null_Name;  // lower case
  int32_t Attribute_Chain_Start = 0;                // into Attributes
};

// The project-level attributes are the chain that starts at index 1; each
// package's chain starts at its Attribute_Chain_Start.
extern Table<Attribute_Entry> Attributes;
extern Table<Package_Entry> Packages;

// Entries ended by '#', the whole ended by a second '#'. 'P' opens a package;
// otherwise the value kind ('S' single, 'L' list), the index kind ('V' none,
// 'A' as written, 'a' and 'b' case-insensitive), then the attribute name.
extern const std::string_view Attribute_Catalogue_Text;

// Empties both tables and builds them from Attribute_Catalogue_Text.
void Load_Catalogue();

// Empties both tables and builds them from `text` (same form as
// Attribute_Catalogue_Text). A repeated package, or an attribute repeated in
// one chain, writes a line to the console and raises "prj-attr:222" or
// "prj-attr:299"; an unknown letter raises "prj-attr:241" or "prj-attr:267".
void Load_Catalogue_From(std::string_view text);

// Index of the last package (12 after loading).
int32_t Package_Count();

// Start-up of the unit: empties both tables.
void Start_Up_Data();

}  // namespace Prj::Attr
