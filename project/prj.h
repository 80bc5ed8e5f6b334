// The project model's shared routines and data: the one-time set-up of the
// model, the parser's "expected" check, the growable text buffer, the
// project-file suffix, the standard naming scheme, and the records and tables
// of processed projects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "name_casing.h"
#include "namet.h"
#include "sinput.h"
#include "table.h"
#include "tokens.h"

namespace Prj {

// Kind of the value of an expression, variable or attribute.
enum class Value_Kind : uint8_t { UNDEFINED, LIST, SINGLE };
static_assert(static_cast<int>(Value_Kind::SINGLE) == 2);

// How much the project parser and the environment routines trace.
enum class Trace_Level : uint8_t { DEFAULT, MEDIUM, HIGH };

enum class Symbol_Policy : uint8_t { AUTONOMOUS, COMPLIANT, CONTROLLED };
enum class Library_Kind : uint8_t { STATIC, DYNAMIC, RELOCATABLE };

// The literal names of the enumerations above ("UNDEFINED", "STATIC" ...).
std::string_view Image(Value_Kind kind);
std::string_view Image(Trace_Level level);
std::string_view Image(Symbol_Policy policy);
std::string_view Image(Library_Kind kind);

// ---------------------------------------------------------------------------
// Shared routines

// Project-file suffix ".vdx", in the host's file-name case.
extern std::string_view Project_Suffix;

// Growable 1-based character buffer: characters 1 .. Text_Buffer_Last are in
// use (slot 0 is unused). The parser sets Text_Buffer_Last to 0, appends with
// Append_To_Buffer and reads the characters directly.
extern char* Text_Buffer;
extern int32_t Text_Buffer_Last;
// Number of characters the buffer can hold now.
int32_t Text_Buffer_Capacity();

// Appends text after Text_Buffer_Last, doubling the buffer until it fits.
void Append_To_Buffer(std::string_view text);

// Names entered by Initialize_Project_Data.
extern Namet::Name_Ref Empty_String_Name;    // ""
extern Namet::Name_Ref Default_Spec_Suffix;  // ".ads"
extern Namet::Name_Ref Default_Body_Suffix;  // ".adb"
extern Namet::Name_Ref Slash_Name;           // "/"

// Once per run, after the name table and the preset names are set up:
// enters the names above, completes the standard naming scheme, loads the
// attribute catalogue and makes project, extends and external reserved words.
// Later calls do nothing.
void Initialize_Project_Data();

// Records, for the language, the two suffixes in the standard naming scheme's
// suffix chains, replacing suffixes already recorded for it.
void Add_Language_Naming(Namet::Name_Ref language, Namet::Name_Ref spec_suffix,
                         Namet::Name_Ref body_suffix);

// Reports `text` followed by " expected" at the current token unless the
// current token is `expected`. Never reads a token.
void Expect_Token(Tokens::Token_Kind expected, std::string_view text);

// Returns Empty_String_Name.
Namet::Name_Ref Empty_String();

// "UPPERCASE", "lowercase" or "MixedCase".
std::string Casing_Image(Name_Casing::Casing_Kind casing);
// The casing whose image equals `image` regardless of letter case; no match
// raises the internal error "prj:413".
Name_Casing::Casing_Kind Casing_From_Image(std::string_view image);

// ---------------------------------------------------------------------------
// Records of processed projects. Every index field is an index into the
// table named; 0 means none.

// A text owned by the record that holds it (1-based, Length characters, from
// the C heap); Empty_Projects gives it back.
struct Owned_Text {
  char* Text = nullptr;
  int32_t Length = 0;
};

// A value of a variable or an array element. Values is the payload of LIST,
// Value that of SINGLE; UNDEFINED carries neither.
struct Value_Record {
  Value_Kind Kind = Value_Kind::UNDEFINED;
  int32_t Project = 0;
  Sinput::Position Location = Sinput::No_Position;
  bool Is_Default = false;
  int32_t Values = 0;  // into String_Elements
  Namet::Name_Ref Value = Namet::Null_Name;
};

struct String_List_Cell {
  Namet::Name_Ref Value = Namet::Null_Name;
  Namet::Name_Ref Second_Value = Namet::Null_Name;
  Sinput::Position Location = Sinput::No_Position;
  bool Flag = false;
  int32_t Next = 0;  // into String_Elements
};

struct Variable_Record {
  int32_t Next = 0;  // into Variable_Elements
  Namet::Name_Ref Name = Namet::Null_Name;
  Value_Record Value = {};
};

struct Array_Element_Record {
  Namet::Name_Ref Index = Namet::Null_Name;
  bool Index_Case_Sensitive = true;
  Value_Record Value = {};
  int32_t Next = 0;  // into Array_Elements
};

struct Array_Record {
  Namet::Name_Ref Name = Namet::Null_Name;
  int32_t First_Element = 0;  // into Array_Elements
  int32_t Next = 0;           // into Arrays
};

struct Declarations_Record {
  int32_t First_Head = 0;
  int32_t Second_Head = 0;
  int32_t Third_Head = 0;
  int32_t Fourth_Head = 0;
};

struct Package_Record {
  Namet::Name_Ref Name = Namet::Null_Name;
  Declarations_Record Declarations = {};
  int32_t Parent = 0;  // into Packages
  int32_t Next = 0;    // into Packages
};

struct Project_List_Cell {
  int32_t Project = 0;  // into Projects
  int32_t Next = 0;     // into Project_Lists
};

struct Symbol_Record {
  Namet::Name_Ref First_Symbol_Name = Namet::Null_Name;
  Namet::Name_Ref Second_Symbol_Name = Namet::Null_Name;
  Symbol_Policy Policy = Symbol_Policy::AUTONOMOUS;
};

// The default symbol record, which every new project record copies.
inline constexpr Symbol_Record Default_Symbols = {};

// A naming scheme: how unit names map to file names.
struct Naming_Record {
  Namet::Name_Ref Spare_Name = Namet::Null_Name;
  Namet::Name_Ref Dot_Replacement = Namet::Null_Name;
  Sinput::Position Dot_Replacement_Location = Sinput::No_Position;
  Name_Casing::Casing_Kind Casing = Name_Casing::Casing_Kind::ALL_LOWER_CASE;
  int32_t Spec_Suffixes = 0;  // into Array_Elements: language -> spec suffix
  Namet::Name_Ref Spec_Suffix = Namet::Null_Name;
  Sinput::Position Spec_Suffix_Location = Sinput::No_Position;
  int32_t Body_Suffixes = 0;  // into Array_Elements: language -> body suffix
  Namet::Name_Ref Body_Suffix = Namet::Null_Name;
  Sinput::Position Body_Suffix_Location = Sinput::No_Position;
  Namet::Name_Ref Separate_Suffix = Namet::Null_Name;
  Sinput::Position Separate_Suffix_Location = Sinput::No_Position;
  int32_t Spare_Chain_1 = 0;
  int32_t Spare_Chain_2 = 0;
  int32_t Spare_Chain_3 = 0;
  int32_t Spare_Chain_4 = 0;
};

struct Project_Record {
  int32_t Spare_Word_1 = 0;
  Namet::Name_Ref Name = Namet::Null_Name;
  Namet::Name_Ref Path_Name = Namet::Null_Name;
  bool Spare_Flag_1 = false;
  Namet::Name_Ref Spare_Name_1 = Namet::Null_Name;
  Sinput::Position Location = Sinput::No_Position;
  int32_t Spare_Word_2 = 0;
  Namet::Name_Ref Spare_Name_2 = Namet::Null_Name;
  Namet::Name_Ref Spare_Name_3 = Namet::Null_Name;
  Owned_Text Spare_Text_1 = {};
  bool Library = false;
  Namet::Name_Ref Library_Dir = Namet::Null_Name;
  Namet::Name_Ref Spare_Name_4 = Namet::Null_Name;
  Namet::Name_Ref Spare_Name_5 = Namet::Null_Name;
  Namet::Name_Ref Spare_Name_6 = Namet::Null_Name;
  Namet::Name_Ref Spare_Name_7 = Namet::Null_Name;
  uint8_t Spare_Flag_2 = 0;
  Namet::Name_Ref Spare_Name_8 = Namet::Null_Name;
  bool Spare_Flag_3 = false;
  bool Spare_Flag_4 = false;
  int32_t Spare_Word_3 = 0;
  bool Spare_Flag_5 = false;
  Symbol_Record Symbols = Default_Symbols;
  bool Spare_Flag_6 = true;
  int32_t Sources = 0;      // into String_Elements
  int32_t Source_Dirs = 0;  // into String_Elements
  bool Spare_Flag_7 = true;
  Namet::Name_Ref Object_Dir = Namet::Null_Name;
  Namet::Name_Ref Spare_Name_9 = Namet::Null_Name;
  Namet::Name_Ref Spare_Name_10 = Namet::Null_Name;
  Namet::Name_Ref Spare_Name_11 = Namet::Null_Name;
  int32_t Extended_Project = 0;   // into Projects
  int32_t Extending_Project = 0;  // into Projects
  Naming_Record Naming = {};      // Fresh_Project_Record gives the standard scheme
  Declarations_Record Declarations = {};
  int32_t Imports = 0;  // into Project_Lists
  Owned_Text Include_Path = {};
  Owned_Text Objects_Path = {};
  Namet::Name_Ref Include_Path_File = Namet::Null_Name;
  Namet::Name_Ref Objects_Path_File_With_Libraries = Namet::Null_Name;
  Namet::Name_Ref Objects_Path_File_Without_Libraries = Namet::Null_Name;
  Namet::Name_Ref Config_File_Name = Namet::Null_Name;
  bool Config_File_Is_Temporary = false;
  bool Config_Checked = false;
  bool Spare_Flag_8 = false;
  bool Spare_Flag_9 = false;
  bool Walk_Mark = false;
  bool Spare_Flag_10 = false;
  bool Spare_Flag_11 = false;
  int32_t Spare_Word_4 = 0;
  bool Spare_Flag_12 = false;
};

// The UNDEFINED value (project 0, no location, not default).
extern Value_Record Nil_Value;

// The standard naming scheme: dot replacement "-", lower case, no suffixes
// until Initialize_Project_Data completes it with ".ads"/".adb" for "ada".
extern Naming_Record Std_Naming;

// The project record defaults, with the standard naming as it stood at
// start-up (no suffixes).
extern Project_Record Default_Project_Record;

// A copy of the completed standard naming scheme (initialises the model
// first when needed).
Naming_Record Default_Ada_Naming();
// A copy of the default project record carrying the completed standard
// naming scheme (initialises the model first when needed).
Project_Record Fresh_Project_Record();

// Same scheme: dot replacement, casing and the three suffixes agree.
bool Naming_Equal(const Naming_Record& a, const Naming_Record& b);

extern Table<String_List_Cell> String_Elements;
extern Table<Variable_Record> Variable_Elements;
extern Table<Array_Element_Record> Array_Elements;
extern Table<Array_Record> Arrays;
extern Table<Package_Record> Packages;
extern Table<Project_List_Cell> Project_Lists;
extern Table<Project_Record> Projects;

// Empties Projects, first giving back the texts its records own.
void Empty_Projects();

// Start-up of the unit: empties the tables, sets Nil_Value, the standard
// naming scheme and the default project record to their start values,
// allocates Text_Buffer, folds Project_Suffix and forgets a previous
// Initialize_Project_Data.
void Start_Up_Data();

}  // namespace Prj
