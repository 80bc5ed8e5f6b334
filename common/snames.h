// Preset names: a fixed list of names entered into the name table right after
// its set-up, so that each has a constant identifier other units compare
// against; also the convention names and the identifier-range tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "namet.h"

namespace Snames {

// Name_<Text> for every preset name, the preset list text itself.
#include "snames_list.inc"

inline constexpr Namet::Name_Ref First_Preset_Name = Name_Underscore_Parent;
inline constexpr Namet::Name_Ref Last_Preset_Name = Name_Unaligned_Valid;
static_assert(First_Preset_Name == 300000002 + 256);
static_assert(Last_Preset_Name == 300000841);

// The one-character name "c", a convention name of its own.
inline constexpr Namet::Name_Ref Name_C = 300000002 + 'c';

// First and last identifiers of the classified runs of the list.
inline constexpr Namet::Name_Ref First_Operator_Name = Name_Op_Abs;
inline constexpr Namet::Name_Ref Last_Operator_Name = Name_Op_Expon;
inline constexpr Namet::Name_Ref First_Pragma_Name = Name_Ada_83;
inline constexpr Namet::Name_Ref Last_Pragma_Name = Name_Weak_External;
inline constexpr Namet::Name_Ref First_Convention_Name = Name_Ada;
inline constexpr Namet::Name_Ref Last_Convention_Name = Name_Stubbed;
inline constexpr Namet::Name_Ref First_Attribute_Name = Name_Abort_Signal;
inline constexpr Namet::Name_Ref Last_Attribute_Name = Name_Class;
inline constexpr Namet::Name_Ref First_Function_Attribute_Name = Name_Adjacent;
inline constexpr Namet::Name_Ref Last_Function_Attribute_Name = Name_Wide_Value;
inline constexpr Namet::Name_Ref First_Procedure_Attribute_Name = Name_Output;
inline constexpr Namet::Name_Ref Last_Procedure_Attribute_Name = Name_Write;
inline constexpr Namet::Name_Ref First_Entity_Attribute_Name = Name_Elab_Body;
inline constexpr Namet::Name_Ref Last_Entity_Attribute_Name = Name_Class;
inline constexpr Namet::Name_Ref First_Type_Attribute_Name = Name_Base;
inline constexpr Namet::Name_Ref Last_Type_Attribute_Name = Name_Class;
inline constexpr Namet::Name_Ref First_Locking_Policy_Name = Name_Ceiling_Locking;
inline constexpr Namet::Name_Ref Last_Locking_Policy_Name = Name_Inheritance_Locking;
inline constexpr Namet::Name_Ref First_Queuing_Policy_Name = Name_Fifo_Queuing;
inline constexpr Namet::Name_Ref Last_Queuing_Policy_Name = Name_Priority_Queuing;
inline constexpr Namet::Name_Ref First_Dispatching_Policy_Name = Name_Fifo_Within_Priorities;
inline constexpr Namet::Name_Ref Last_Dispatching_Policy_Name = Name_Fifo_Within_Priorities;
inline constexpr Namet::Name_Ref First_Check_Name = Name_Access_Check;
inline constexpr Namet::Name_Ref Last_Check_Name = Name_All_Checks;
inline constexpr Namet::Name_Ref First_Reserved_Word = Name_Abort;
inline constexpr Namet::Name_Ref Last_Reserved_Word = Name_Xor;

enum class Convention : uint8_t {
  CONVENTION_ADA,
  CONVENTION_INTRINSIC,
  CONVENTION_ENTRY,
  CONVENTION_PROTECTED,
  CONVENTION_ASSEMBLER,
  CONVENTION_C,
  CONVENTION_COBOL,
  CONVENTION_CPP,
  CONVENTION_FORTRAN,
  CONVENTION_JAVA,
  CONVENTION_STDCALL,
  CONVENTION_STUBBED,
};
static_assert(static_cast<int>(Convention::CONVENTION_STUBBED) == 11);

struct Convention_Entry {
  Namet::Name_Ref Name = Namet::Null_Name;
  Snames::Convention Convention = Snames::Convention::CONVENTION_ADA;
};

// Unit start-up: empties the convention table.
void Start_Up();

// Enters the preset list into a freshly set-up name table and fills the
// convention table with its synonyms; raises "snames:836" when the last name
// does not receive its fixed identifier.
void Enter_Preset_Names();

// The convention a convention name stands for; "snames:750" for any other.
Convention Convention_Of(Namet::Name_Ref name);
void Record_Convention_Name(Namet::Name_Ref name, Convention convention);

// Positions within a run: the identifier minus the run's first identifier.
uint8_t Attribute_Index_Of(Namet::Name_Ref name);
uint8_t Check_Index_Of(Namet::Name_Ref name);
uint8_t Locking_Policy_Index_Of(Namet::Name_Ref name);
uint8_t Queuing_Policy_Index_Of(Namet::Name_Ref name);
uint8_t Dispatching_Policy_Index_Of(Namet::Name_Ref name);
// Pragmas of the pragma runs count from 0; ast_entry, storage_size and
// storage_unit follow them (137 .. 139); any other name gives 140.
uint8_t Pragma_Index_Of(Namet::Name_Ref name);

bool Is_Operator_Name(Namet::Name_Ref name);
bool Is_Pragma_Name(Namet::Name_Ref name);
bool Is_Convention_Name(Namet::Name_Ref name);
bool Is_Attribute_Name(Namet::Name_Ref name);
bool Is_Function_Attribute_Name(Namet::Name_Ref name);
bool Is_Procedure_Attribute_Name(Namet::Name_Ref name);
bool Is_Entity_Attribute_Name(Namet::Name_Ref name);
bool Is_Type_Attribute_Name(Namet::Name_Ref name);
bool Is_Locking_Policy_Name(Namet::Name_Ref name);
bool Is_Queuing_Policy_Name(Namet::Name_Ref name);
bool Is_Dispatching_Policy_Name(Namet::Name_Ref name);
bool Is_Check_Name(Namet::Name_Ref name);

}  // namespace Snames
