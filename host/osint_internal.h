// State shared by the source files of Osint's search, reading and
// relocation operations.
#pragma once

#include <string>
#include <string_view>

#include "namet.h"
#include "osint.h"
#include "table.h"

namespace Osint::Internal {

// Search directories, each an owned text ending with a separator; entry 0 is
// the primary directory.
extern Table<char*> Src_Search_Directories;
extern Table<char*> Lib_Search_Directories;

// The default-path file names and the suffixes used by the search.
inline constexpr std::string_view Source_Path_File = "ada_source_path";
inline constexpr std::string_view Object_Path_File = "ada_object_path";
inline constexpr std::string_view Library_Suffix = "ali";
inline constexpr std::string_view Object_Suffix = ".o";

// A malloc'd copy of text; tables hold these.
char* Owned_Copy(std::string_view text);
// Replaces the text of a table slot, releasing the former one.
void Replace_Entry(Table<char*>& table, int32_t index, std::string_view text);

// Argument 0 as main (or a test) set it; empty when none was given.
std::string_view Command_Argument_0();

bool Is_Directory(const std::string& path);
// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> Read_File(const std::string& path);

// Start-up of the file-name list and the relocation's first-call state.
void Start_Up_File_Names();
void Start_Up_Relocation();
// Start-up of the entries the physical paths have looked at.
void Start_Up_Physical_Paths();

}  // namespace Osint::Internal
