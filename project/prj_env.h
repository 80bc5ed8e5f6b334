// The environment of processed projects: source and object search paths and
// the path files that carry them, configuration-pragmas and mapping files
// for a compiler, and questions about the units of the unit table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "namet.h"
#include "prj.h"
#include "table.h"
#include "temp_files.h"

namespace Prj::Env {

// ---------------------------------------------------------------------------
// State

// Scratch area in which every path text is built: 1-based, characters
// 1 .. Path_Length in use. Its capacity doubles when an append does not fit.
extern char* Path_Buffer;
extern int32_t Path_Length;
int32_t Path_Buffer_Capacity();

// Naming schemes already written into the configuration-pragmas file being
// made.
extern Table<Prj::Naming_Record> Namings;
// Every temporary path file created, so they can all be deleted.
extern Table<Namet::Name_Ref> Path_Files;

// The path files last given to ADA_PRJ_INCLUDE_FILE and ADA_PRJ_OBJECTS_FILE,
// and whether this program has set either variable.
extern Namet::Name_Ref Current_Source_Path_File;
extern Namet::Name_Ref Current_Object_Path_File;
extern bool Include_File_Variable_Set;
extern bool Objects_File_Variable_Set;

// False once Start_Mapping_Files_Empty has run: mapping files are then
// created without entries.
extern bool Write_Mapping_Entries;

// Start-up, after Prj::Com::Start_Up_Data: the path buffer's first storage,
// the two tables emptied, the variables to their start values.
void Start_Up();

// Called once by Prj::Initialize_Project_Data; there is nothing to set up.
void Initialize_Environment();

// ---------------------------------------------------------------------------
// Search paths (prj_env_paths.cc). A project's reach is the project, its
// extended project and its imports, each with its own reach; each project
// of it is visited once.

// The source directories of the project's reach as one path list, built on
// the first call and kept in the project record.
std::string_view Include_Path_Of(int32_t project);
// With recursive, a copy of Include_Path_Of; without, the project's own
// source directories only (nothing cached).
std::string Include_Path_Text(int32_t project, bool recursive);
// The object (or library) directories of the project's reach, built on the
// first call and kept; later calls return it whatever including_libraries.
std::string_view Objects_Path_Of(int32_t project, bool including_libraries);

// Makes the project's source and object path files when not made yet and
// points ADA_PRJ_INCLUDE_FILE and ADA_PRJ_OBJECTS_FILE at them.
void Set_Path_Files(int32_t project, bool including_libraries);
// Deletes every path file made and empties the variables this program set.
void Delete_Path_Files();
// Creates one temporary file and records its name in Path_Files.
Temp_Files::Temp_File New_Path_File();

// Appends the directory to the path in Path_Buffer unless it is already one
// of its elements.
void Add_Dir_To_Path(std::string_view dir);
// Add_Dir_To_Path for each element's Value of a String_Elements chain.
void Add_Dir_List_To_Path(int32_t list);
// True when dir is a whole element of the path list (case matters).
bool Path_Contains(std::string_view path, std::string_view dir);
// Writes the directory and a line feed in one write; a short write is fatal
// ("disk full").
void Write_Dir_Line(std::string_view dir, int descriptor);
void Write_Dir_List(int32_t list, int descriptor);
// Sets the environment variable to the host form of the path.
void Set_Path_File_Variable(std::string_view variable, std::string_view path);

// ---------------------------------------------------------------------------
// Configuration-pragmas and mapping files (prj_env_config.cc).

// Writes the project's configuration-pragmas file once, in the temporary
// directory, and records its name in the project record. The second project
// and the flag have no effect.
void Make_Config_Pragmas_File(int32_t project, int32_t second_project, bool flag);
// Writes a new mapping file of the unit parts of the project's reach and
// returns its name.
Namet::Name_Ref Make_Mapping_File(int32_t project);
// From now on mapping files are created empty.
void Start_Mapping_Files_Empty();

// ---------------------------------------------------------------------------
// Unit and source lookups (prj_env_lookup.cc). Names given by the caller are
// put in the host's file-name case before they are compared.

// The full path of the unit's body (spec): located along the part's
// project's Sources the first time and kept in the unit table; the bare file
// name when no directory holds the file.
std::string Body_Path_Name_Of(int32_t unit);
std::string Spec_Path_Name_Of(int32_t unit);

// The file name (or, with full_path, the path) of the source whose unit name
// or file name is name, or name with the project's body or spec suffix;
// with main_project_only, only sources of the project and of the projects
// it extends. Empty when none.
std::string Unit_Body_File_Name(std::string_view name, int32_t project, bool main_project_only,
                                bool full_path);
// The path of the first source of the project, from its first unit on,
// named name or name with the project's suffixes. Empty when none.
std::string Unit_Body_Path_Name(std::string_view name, int32_t project);
// The ultimate extending project of the project holding the unit or source
// named name (suffixes of main_project); 0 when none.
int32_t Project_Of_Source(std::string_view name, int32_t main_project);

struct Source_Reference {
  int32_t Project = 0;
  Namet::Name_Ref Path_Name = Namet::Null_Name;
};
// The project (ultimately extending) and reported path of the source whose
// file name or path is the given name; project 0 and no name when none.
Source_Reference Reference_Of(std::string_view source_file_name);

// Follows the chain of extending projects to its end.
int32_t Ultimate_Extending_Project(int32_t project);

// Prints the unit table on the console.
void List_Sources();

}  // namespace Prj::Env
