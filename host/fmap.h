// File-name mapping: unit names to source file names and file names to full
// paths, read from and appended to a mapping file, and a set of file names
// that lookups must treat as absent.
#pragma once

#include <cstdint>
#include <string_view>

#include "namet.h"

namespace Fmap {

struct File_Entry {
  Namet::Name_Ref Unit_Name = Namet::Null_Name;
  Namet::Name_Ref File_Name = Namet::Null_Name;
};
struct Path_Entry {
  Namet::Name_Ref Unit_Name = Namet::Null_Name;
  Namet::Name_Ref Path_Name = Namet::Null_Name;
};

inline constexpr int32_t Hash_Buckets = 1001;

// Entries read from the mapping file (the first ones of the table); 0 means
// the file holds none.
extern int32_t Last_Read;

// Start-up: the tables' first storage, the hash tables emptied.
void Start_Up();

// Reads a mapping file of three-line entries (unit, file, path); a file
// that cannot be read, is badly formed or holds a duplicate leaves no
// mapping and is reported in one warning.
void Read_Mapping_File(std::string_view file_name);

// Appends the entries added since the file was read; recreates the file
// when nothing was read from it.
void Write_New_Mappings(std::string_view file_name);

// Forgets every mapping (not the forbidden names); with warn, says that the
// mapping file is not taken into account.
void Drop_Mappings(bool warn);

void Add_Mapping(Namet::Name_Ref unit, Namet::Name_Ref file, Namet::Name_Ref path);

// The file mapped for unit, or Null_Name.
Namet::Name_Ref File_Of_Unit(Namet::Name_Ref unit);
// Error_Name for a forbidden file; else its mapped path (Error_Name when
// mapped as forbidden) or Null_Name.
Namet::Name_Ref Path_Of_File(Namet::Name_Ref file);

void Forbid_File_Name(Namet::Name_Ref file);
void Allow_File_Name(Namet::Name_Ref file);

// Everything back to the start-up state, the forbidden names included.
void Clear_Mappings();

// Number of entries of the two tables (the same for both).
int32_t Mapping_Count();
File_Entry File_Mapping_At(int32_t index);
Path_Entry Path_Mapping_At(int32_t index);

}  // namespace Fmap
