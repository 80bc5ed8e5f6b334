// Settings shared by the project side: the replaceable fatal stop, the trace
// level, and the hash of project names.
#pragma once

#include <cstdint>
#include <string_view>

#include "namet.h"
#include "prj.h"

namespace Prj::Com {

using Failure_Procedure = void (*)(std::string_view s1, std::string_view s2,
                                   std::string_view s3);

// Fatal failures of the project side end through this; it holds
// Osint::Stop_With_Message for the whole run and does not return.
extern Failure_Procedure Failure_Hook;

// DEFAULT for the whole run: no trace line is printed.
extern Prj::Trace_Level Trace_Setting;

// Number of buckets of tables hashed by Name_Hash.
inline constexpr int32_t Name_Hash_Buckets = 2048;

// 0 .. 2047 from the name's text: h rotated left one bit plus each
// character's code, modulo 2048.
int32_t Name_Hash(Namet::Name_Ref name);

// Start-up of the unit: Failure_Hook and Trace_Setting to their start values.
void Start_Up_Data();

}  // namespace Prj::Com

// ---------------------------------------------------------------------------
// Unit table (prj_com_units.cc): the compilation units of the processed
// projects, for each its spec and body source, and an index by unit name.
// Emptied at start-up; the environment routines of Prj::Env read it.
// ---------------------------------------------------------------------------

#include "stringt.h"
#include "table.h"

namespace Prj::Com {

enum class Unit_Part : uint8_t { SPECIFICATION, BODY_PART };
static_assert(static_cast<int>(Unit_Part::BODY_PART) == 1);

// "SPECIFICATION" or "BODY_PART".
std::string_view Image(Unit_Part part);

// One part of one unit.
struct Unit_Source {
  Namet::Name_Ref File_Name = Namet::Null_Name;  // simple name of the source
  Namet::Name_Ref Second_File_Name = Namet::Null_Name;
  Namet::Name_Ref Path_Name = Namet::Null_Name;  // full path, filled on first demand
  Namet::Name_Ref Reported_Path_Name = Namet::Null_Name;
  int32_t Project = 0;  // into Prj::Projects; 0: none
  bool Needs_Pragma = false;
};

struct Unit_Entry {
  Namet::Name_Ref Unit_Name = Namet::Null_Name;
  Unit_Source File_Names[2] = {};  // indexed by Unit_Part, spec first

  Unit_Source& Part(Unit_Part part) { return File_Names[static_cast<int>(part)]; }
  const Unit_Source& Part(Unit_Part part) const { return File_Names[static_cast<int>(part)]; }
};

// A new entry: no unit name, both parts without names, project 0, no pragma.
Unit_Entry Init_Unit_Entry();

extern Table<Unit_Entry> Units;

// Unit name -> index in Units (0: absent). Buckets by Name_Hash; a new key
// goes to the front of its bucket's chain.
namespace Unit_Index {

struct Element {
  Namet::Name_Ref Key = Namet::Null_Name;
  int32_t Unit = 0;  // 0: no element
};

void Set(Namet::Name_Ref key, int32_t unit);
int32_t Get(Namet::Name_Ref key);
void Remove(Namet::Name_Ref key);
// Frees every node and empties every bucket.
void Reset();
// Iteration over the buckets 0 .. 2047 and along each chain; an element
// with Unit 0 ends it. Changing the map restarts nothing: call Get_First.
Element Get_First();
Element Get_Next();

}  // namespace Unit_Index

// The bucket of the stored string's text, by the same function as
// Name_Hash. Overwrites Namet::Work_Buffer.
int32_t Buffer_Hash(Stringt::String_Ref s);

// Start-up of the unit table (part of Start_Up_Data): Units emptied, every
// bucket of Unit_Index emptied.
void Start_Up_Units();

}  // namespace Prj::Com

namespace Prj {

// Empties Projects, Project_Lists, Packages, Arrays, Variable_Elements and
// String_Elements, in this order, then Prj::Com::Units and its index.
// Array_Elements, which holds the standard suffixes, is kept.
void Clear_Project_Data();

}  // namespace Prj
