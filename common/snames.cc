// Preset names: entering the fixed list and classifying its identifiers.
#include "snames.h"

#include "table.h"
#include "types.h"

namespace Snames {

namespace {

// Holds the extra names Record_Convention_Name maps to a convention; Start_Up and
// Enter_Preset_Names empty it, and lookups scan it from 1 to Last().
constinit Table<Convention_Entry> Name_Convention_Identifiers{"Name_Convention_Identifiers", "snames:46",
                                                    1, 50, 200};

bool In_Range(Namet::Name_Ref name, Namet::Name_Ref first, Namet::Name_Ref last) {
  // Both bounds are inclusive.
  return name >= first && name <= last;
}

uint8_t Index_From(Namet::Name_Ref name, Namet::Name_Ref first) {
  // Offset from the first name of a group, e.g. first+3 gives 3, narrowed to uint8_t.
  return static_cast<uint8_t>(int64_t(name) - first);
}

bool In_Convention_Table(Namet::Name_Ref name) {
  // A linear scan, so its cost grows with the number of recorded names.
  for (int32_t i = 1; i <= Name_Convention_Identifiers.Last(); i++) {
    if (Name_Convention_Identifiers[i].Name == name) return true;
  }
  return false;
}

}  // namespace

// Empties the convention table; Enter_Preset_Names refills it.
void Start_Up() { Name_Convention_Identifiers.Reset(); }

void Enter_Preset_Names() {
  size_t p = 0;
  Namet::Name_Ref last = Namet::Null_Name;
  // Each name ends at a '#'; a second '#' ends the list.
  do {
    Namet::Work_Length = 0;
    while (Preset_Names_Text[p] != '#') Namet::Work_Buffer[++Namet::Work_Length] = Preset_Names_Text[p++];
    last = Namet::Lookup_Or_Enter();
    // Steps over the terminating '#', so the loop test sees the first character of the next name,
    // or the second '#' at the end of the list.
    p++;
  } while (Preset_Names_Text[p] != '#');
  // The last name entered must be Last_Preset_Name, otherwise an internal error is raised.
  if (last != Last_Preset_Name) Types::Raise_Internal_Error("snames:836");

  // Emptied first so a second call does not add the six aliases twice.
  Name_Convention_Identifiers.Reset();
  Record_Convention_Name(Name_Asm, Convention::CONVENTION_ASSEMBLER);
  Record_Convention_Name(Name_Assembly, Convention::CONVENTION_ASSEMBLER);
  Record_Convention_Name(Name_Default, Convention::CONVENTION_C);
  Record_Convention_Name(Name_External, Convention::CONVENTION_C);
  Record_Convention_Name(Name_Dll, Convention::CONVENTION_STDCALL);
  Record_Convention_Name(Name_Win32, Convention::CONVENTION_STDCALL);
}

Convention Convention_Of(Namet::Name_Ref name) {
  struct Fixed {
    Namet::Name_Ref name;
    Convention convention;
  };
  static constexpr Fixed Fixed_Conventions[] = {
      {Name_Ada, Convention::CONVENTION_ADA},         {Name_Assembler, Convention::CONVENTION_ASSEMBLER},
      {Name_C, Convention::CONVENTION_C},             {Name_Cobol, Convention::CONVENTION_COBOL},
      {Name_Cpp, Convention::CONVENTION_CPP},         {Name_Fortran, Convention::CONVENTION_FORTRAN},
      {Name_Intrinsic, Convention::CONVENTION_INTRINSIC}, {Name_Java, Convention::CONVENTION_JAVA},
      {Name_Stdcall, Convention::CONVENTION_STDCALL}, {Name_Stubbed, Convention::CONVENTION_STUBBED},
  };
  // The fixed names are checked before the table, so a table entry for one of them is never
  // reached.
  for (const Fixed& f : Fixed_Conventions) {
    if (f.name == name) return f.convention;
  }
  for (int32_t i = 1; i <= Name_Convention_Identifiers.Last(); i++) {
    if (Name_Convention_Identifiers[i].Name == name) return Name_Convention_Identifiers[i].Convention;
  }
  // A name found in neither list raises an internal error rather than yielding a convention.
  Types::Raise_Internal_Error("snames:750");
}

void Record_Convention_Name(Namet::Name_Ref name, Convention convention) {
  // Entries are appended without a duplicate check; Convention_Of returns the first match.
  Name_Convention_Identifiers.Add_Item(Convention_Entry{name, convention});
}

// Callers pass a name from the matching group; the offset is not checked here.
uint8_t Attribute_Index_Of(Namet::Name_Ref name) { return Index_From(name, First_Attribute_Name); }
uint8_t Check_Index_Of(Namet::Name_Ref name) { return Index_From(name, First_Check_Name); }
uint8_t Locking_Policy_Index_Of(Namet::Name_Ref name) {
  return Index_From(name, First_Locking_Policy_Name);
}
uint8_t Queuing_Policy_Index_Of(Namet::Name_Ref name) {
  return Index_From(name, First_Queuing_Policy_Name);
}
uint8_t Dispatching_Policy_Index_Of(Namet::Name_Ref name) {
  return Index_From(name, First_Dispatching_Policy_Name);
}

uint8_t Pragma_Index_Of(Namet::Name_Ref name) {
  if (In_Range(name, First_Pragma_Name, Last_Pragma_Name)) return Index_From(name, First_Pragma_Name);
  if (name == Name_Ast_Entry) return 137;
  if (name == Name_Storage_Size) return 138;
  if (name == Name_Storage_Unit) return 139;
  return 140;
}

bool Is_Operator_Name(Namet::Name_Ref name) {
  return In_Range(name, First_Operator_Name, Last_Operator_Name);
}

// Three attribute names double as pragma names.
bool Is_Pragma_Name(Namet::Name_Ref name) {
  return In_Range(name, First_Pragma_Name, Last_Pragma_Name) || name == Name_Ast_Entry ||
         name == Name_Storage_Size || name == Name_Storage_Unit;
}

bool Is_Convention_Name(Namet::Name_Ref name) {
  // Name_C counts even outside the convention range, as does any name added to the table.
  return In_Range(name, First_Convention_Name, Last_Convention_Name) || name == Name_C ||
         In_Convention_Table(name);
}

bool Is_Attribute_Name(Namet::Name_Ref name) {
  return In_Range(name, First_Attribute_Name, Last_Attribute_Name);
}
bool Is_Function_Attribute_Name(Namet::Name_Ref name) {
  // Each of these tests is an inclusive range check against its own pair of bounds.
  return In_Range(name, First_Function_Attribute_Name, Last_Function_Attribute_Name);
}
bool Is_Procedure_Attribute_Name(Namet::Name_Ref name) {
  return In_Range(name, First_Procedure_Attribute_Name, Last_Procedure_Attribute_Name);
}
bool Is_Entity_Attribute_Name(Namet::Name_Ref name) {
  return In_Range(name, First_Entity_Attribute_Name, Last_Entity_Attribute_Name);
}
bool Is_Type_Attribute_Name(Namet::Name_Ref name) {
  return In_Range(name, First_Type_Attribute_Name, Last_Type_Attribute_Name);
}
bool Is_Locking_Policy_Name(Namet::Name_Ref name) {
  return In_Range(name, First_Locking_Policy_Name, Last_Locking_Policy_Name);
}
bool Is_Queuing_Policy_Name(Namet::Name_Ref name) {
  return In_Range(name, First_Queuing_Policy_Name, Last_Queuing_Policy_Name);
}
bool Is_Dispatching_Policy_Name(Namet::Name_Ref name) {
  return In_Range(name, First_Dispatching_Policy_Name, Last_Dispatching_Policy_Name);
}
bool Is_Check_Name(Namet::Name_Ref name) { return In_Range(name, First_Check_Name, Last_Check_Name); }

}  // namespace Snames
