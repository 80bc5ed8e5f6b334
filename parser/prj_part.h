// Loading a project tree: the main project file with every project file it
// imports or extends, found along the project search path, read one inside
// the other into one checked tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "namet.h"
#include "prj_tree.h"
#include "sinput.h"
#include "stack_room.h"
#include "table.h"

namespace Prj::Part {

// On whose behalf a project file is read: the main file (NONE), a file
// reached from a project named by an extends clause (EXTENDING_SIMPLE), or
// from an extends-all project (EXTENDING_ALL).
enum class Extension_Kind : uint8_t { NONE, EXTENDING_SIMPLE, EXTENDING_ALL };

// How the file of a with or extends clause was found:
// - AS_WRITTEN: the clause's path names it, read against the importing
//   project's directory (or on its own when absolute), and the path's
//   directory part, read lexically as make reads it, names the directory of
//   the project reached;
// - ELSEWHERE: along the project search path, or through a directory part
//   that names another directory when read lexically (a link or ".." on the
//   way);
// - REDIRECTED: the clause refers to the project that extends its file,
//   not to the file's own project;
// - NOT_RECORDED: no clause of a file led there (the implicit extensions,
//   whose clause the parser makes itself).
enum class Clause_Finding : uint8_t { AS_WRITTEN, ELSEWHERE, REDIRECTED, NOT_RECORDED };

// One string literal of a context clause, waiting to be resolved.
struct Import_Entry {
  Namet::Name_Ref Import_Path = Namet::Null_Name;  // the literal as written
  Sinput::Position Import_Location = Sinput::No_Position;
  bool Is_Limited = false;
  Prj::Tree::Node_Ref Clause_Node = Prj::Tree::Empty_Node;
  int32_t Next_Import = 0;  // next literal of the same clause; 0 ends it
};

// One project file being read: its canonical path and, once made, its node.
struct Stack_Entry {
  Namet::Name_Ref Stack_Path = Namet::Null_Name;
  Prj::Tree::Node_Ref Stack_Project = Prj::Tree::Empty_Node;
};

// More project files than this being read one inside the other (a chain of
// imports and extensions) is refused with an error; so is a file where the
// stack has no room for it.
inline constexpr int32_t Max_Project_Depth = 2000;

// The stack a file read inside another must find beyond the reserve every
// nesting keeps: reading the file (its text comes through an 8 KB buffer on
// the stack) and its first level of declarations and of lists, which do not
// ask. Measured with the reserve: a file crashed with 3 + 3 KB and not with
// 4 + 8 KB in an optimised build.
inline constexpr size_t Room_For_A_File = Stack_Room::Reserve;

// Every literal of every context clause read in the run.
extern Table<Import_Entry> Withs;
// The files being read: entry 1 the main file, the top the file being read.
extern Table<Stack_Entry> Project_Stack;

// Package names whose unknown attributes are only warned about; null for
// none (what vdx2make passes).
extern const std::vector<std::string>* Packages_Filter;

// Unit start-up: reads ADA_PROJECT_PATH into the search path and empties the
// parser's tables.
void Start_Up();

// "." followed by the path-list separator and ADA_PROJECT_PATH, or "."
// alone when the variable is unset or empty.
std::string_view Search_Path();

// The root N_PROJECT of the checked tree of `project_file_name`, or 0 when
// errors were counted (the messages are then listed) or an exception was
// caught. A main project file that is not found, or found but unreadable,
// ends the program (status 4).
Prj::Tree::Node_Ref Load_Project_Tree(std::string_view project_file_name, bool always_list,
                                      const std::vector<std::string>* packages_filter,
                                      bool keep_comments);

// True when the last Load_Project_Tree caught an exhausted-memory or internal
// error (and reported it on standard error); the program then ends with
// status 1.
bool Exception_Was_Raised();

// Reads one project file from its first token to its end: the N_PROJECT of
// the file, an earlier node of the same file, or 0.
Prj::Tree::Node_Ref Read_Project_File(std::string_view path_name, bool extended,
                                      Extension_Kind from_extended);

// The project file named `project_file_name` as seen from `directory`:
// its canonical path name, "" when none is found (the path the file was
// found at with its directory resolved physically, symbolic links and ".."
// as the system follows them, in the host's case), and whether the file was
// found where the name, read against `directory` (or on its own when
// absolute), puts it.
struct Found_File {
  std::string Path;
  bool As_Written = false;
};
Found_File Find_Project_File(std::string_view project_file_name, std::string_view directory);

// How the file of a clause was found: for an N_WITH_CLAUSE its with clause,
// for an N_PROJECT its extends clause. NOT_RECORDED for a clause that the
// parser did not resolve from a file (the implicit extensions).
Clause_Finding Finding_Of(Prj::Tree::Node_Ref clause);

// The project name that the file name of `path_name` implies, or Null_Name.
Namet::Name_Ref Project_Name_From(std::string_view path_name);

// The directory part of a path ("./" when it has none, "/" for the root).
Namet::Name_Ref Path_Directory(Namet::Name_Ref path);

// The path made absolute against the current directory with "." and ".."
// segments and repeated separators removed; letter case and symbolic links
// are left alone. "" stays "".
std::string Normalize_Path(std::string_view path);

// Reads a context clause; gives the index in Withs of its first literal.
int32_t Collect_Imports();

// Reads the files of the literals from `first` on and links their with
// clauses; gives the first linked N_WITH_CLAUSE.
Prj::Tree::Node_Ref Resolve_Imports(int32_t first, Namet::Name_Ref project_directory,
                                    Extension_Kind kind);

// Collects, from `project` on, the projects that an extends-all main project
// must extend implicitly.
void Mark_Extended_Imports(Prj::Tree::Node_Ref project, bool candidate);

// Builds the implicit project that extends `extended` for the extends-all
// main project `root`, and puts its with clause at the head of root's chain.
void Add_Implicit_Extension(Prj::Tree::Node_Ref extended, Prj::Tree::Node_Ref root);

}  // namespace Prj::Part
