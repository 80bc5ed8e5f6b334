// What the parts of the generator share among themselves and not with the
// rest of the system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bld.h"
#include "makefile_writer.h"
#include "namet.h"
#include "prj_part.h"
#include "prj_tree.h"
#include "table.h"

namespace Bld {

// ---------------------------------------------------------------------------
// The generator's variables

// Names compared against by the item translation; the driver enters them
// before the walk ("ide", "compiler_command", "main_language", "c++").
extern Namet::Name_Ref Ide_Name;
extern Namet::Name_Ref Compiler_Command_Name;
extern Namet::Name_Ref Main_Language_Name;
extern Namet::Name_Ref Cpp_Name;

// A growable text: Text's size is the buffer's capacity, its first Length
// characters are in use.
struct Text_Buffer {
  std::string Text;
  int32_t Length = 0;

  std::string_view View() const { return std::string_view(Text.data(), size_t(Length)); }
};

// The literal text of the value being written while it is made of literal
// strings only.
extern Text_Buffer Static_Text;

// Suffixes of C, C++, Ada body and Ada spec sources, and the languages in
// lower case each between blanks (" ada c ").
extern Static_Value C_Ext;
extern Static_Value Cxx_Ext;
extern Static_Value Ada_Body;
extern Static_Value Ada_Spec;
extern Static_Value Languages;

inline constexpr std::string_view Default_C_Ext = ".c";
inline constexpr std::string_view Default_Cxx_Ext = ".cc";
inline constexpr std::string_view Default_Ada_Body = ".adb";
inline constexpr std::string_view Default_Ada_Spec = ".ads";
inline constexpr std::string_view Default_Languages = " ada ";

// Whether a project declares Source_Files, respectively Source_List_File.
enum class Declaration_State : uint8_t { Not_Declared, Declared_In_Case, Declared_Always };
extern Declaration_State Source_Files_State;
extern Declaration_State Source_List_File_State;

// Variables declared so far in the package being translated.
extern Table<Namet::Name_Ref> Variable_Names;
// Source files with their own Compiler'Switches in the current project, in
// order of first declaration.
extern Table<Namet::Name_Ref> Switches;

enum class Value_Status : uint8_t { UNDECIDED, STATIC_STRING, OTHER };
// Status of the expression written last.
extern Value_Status Last_Value_Status;

// What the attribute references of the value being written may refer to;
// set by the item translation, for the whole run.
extern Namet::Name_Ref Default_Switches_Package;
extern Namet::Name_Ref Default_Switches_Index;
extern Namet::Name_Ref Switches_Package;
extern Source_Kind Current_Switches_Kind;
extern bool In_Attribute_Declaration;
extern Namet::Name_Ref Declared_Attribute_Package;
extern Namet::Name_Ref Declared_Attribute_Name;

// Case constructions translated in the run.
extern int32_t Last_Case_Number;

// External values found in the run so far.
extern int32_t Last_External_Number;

// False after -R: only the main project's Makefile is written.
extern bool Recursive;

// ---------------------------------------------------------------------------
// Shared routines

// Start-up of the state kept by the expression and case translation (the
// counters, the permission state, where the items stand) and by the
// external values.
void Start_Up_Expressions();
void Start_Up_Externals();

// Make names as texts, as Emit_Variable_Name and Emit_Attribute_Name write
// them.
std::string Variable_Make_Name(Prj::Tree::Node_Ref project, Namet::Name_Ref package,
                               Namet::Name_Ref variable);
std::string Attribute_Make_Name(Prj::Tree::Node_Ref project, Namet::Name_Ref package,
                                Namet::Name_Ref attribute, Namet::Name_Ref index);

// The text of a name; "" for Null_Name.
std::string Text_Or_Empty(Namet::Name_Ref name);

// Makes Buffer hold at least Needed characters, doubling its size from at
// least First_Size; the characters already there stay.
void Reserve_Text(std::string& buffer, size_t needed, size_t first_size);

// True when the table holds the name.
bool Holds_Name(const Table<Namet::Name_Ref>& table, Namet::Name_Ref name);
// Appends the name unless the table already holds it.
void Add_Name_Once(Table<Namet::Name_Ref>& table, Namet::Name_Ref name);

// The text of a name, lower-cased, entered as a name.
Namet::Name_Ref Lower_Case_Name(Namet::Name_Ref name);

// Where the items being translated stand: the package whose items they are
// (Null_Name at project level) and, while the items of a renamed package are
// translated, the project that declares them (0 otherwise). Translate_Items
// sets both and restores them when it returns.
extern Namet::Name_Ref Items_Package;
extern Prj::Tree::Node_Ref Renamed_Items_Project;

// The project and package whose make names a reference is written with.
struct Make_Scope {
  Prj::Tree::Node_Ref Project = Prj::Tree::Empty_Node;
  Namet::Name_Ref Package = Namet::Null_Name;
};

// The scope of a variable or attribute reference in the items being
// translated for Project. A reference that names no project is to Project,
// or, outside the renamed package itself, to the project of a renamed
// package's items; an unqualified variable that the package being
// translated declares is the package's.
Make_Scope Reference_Scope(Prj::Tree::Node_Ref project, Prj::Tree::Node_Ref reference);

// The items of a package declaration, following renamings to the package
// that holds them: its first item (0 for none) and, when the package
// renames another, the project that declares the items (0 otherwise).
struct Package_Contents {
  Prj::Tree::Node_Ref First_Item = Prj::Tree::Empty_Node;
  Prj::Tree::Node_Ref Source_Project = Prj::Tree::Empty_Node;
};
Package_Contents Contents_Of_Package(Prj::Tree::Node_Ref package_declaration);

// The first term of a declaration's expression; 0 for a declaration that
// copies a whole array and so has none.
Prj::Tree::Node_Ref Declaration_First_Term(Prj::Tree::Node_Ref declaration);

// ---------------------------------------------------------------------------
// Case constructions, written one alternative at a time

// What the alternatives of one case construction are written with.
struct Case_Block {
  Prj::Tree::Node_Ref Project = Prj::Tree::Empty_Node;
  Namet::Name_Ref Package = Namet::Null_Name;
  std::string Variable;         // make name of the case variable
  std::string Selector_Prefix;  // "PROJECT.case."
};

// The marks of an alternative whose ifeq is still open: where its lines
// begin, where its body begins, and, when alternatives follow it, where its
// else line begins and where the lines after that line begin.
struct Open_Alternative {
  Makefile_Writer::Line_Position Head = 0;
  Makefile_Writer::Line_Position Body = 0;
  bool Has_Else = false;
  Makefile_Writer::Line_Position Else_Line = 0;
  Makefile_Writer::Line_Position After_Else = 0;
};

// A case construction being written. The translation of items keeps one for
// each construction it is inside, in a list of its own, so that a
// construction nested in an alternative takes no stack.
struct Case_Writing {
  Case_Block Block;
  Prj::Tree::Node_Ref Item = Prj::Tree::Empty_Node;  // the item holding the construction
  Makefile_Writer::Line_Position Start = 0;          // where its lines begin
  Makefile_Writer::Line_Position Alternatives = 0;   // where its alternatives begin
  Prj::Tree::Node_Ref Next = Prj::Tree::Empty_Node;  // the alternative to write next
  int32_t Number = 1;                                // the next alternative's number
  bool Others = false;                               // writing "when others"
  Open_Alternative Current;                          // the alternative being written
  std::vector<Open_Alternative> Open;                // outermost first
};

// Writes the head of the construction, the case construction of Writing's
// Item, on the make variable of the case variable (its project, package and
// name); called at a line start.
void Begin_Case_Block(Case_Writing& writing, Prj::Tree::Node_Ref project, Namet::Name_Ref package,
                      Prj::Tree::Node_Ref variable_project, Namet::Name_Ref variable_package,
                      Namet::Name_Ref variable_name);

// Writes the head of the next alternative and gives its first item; false
// when none is left.
bool Begin_Alternative(Case_Writing& writing, Prj::Tree::Node_Ref& first_item);

// Ends the alternative whose items are translated.
void End_Alternative(Case_Writing& writing);

// Closes the open alternatives, innermost first, and the construction,
// which goes whole when no alternative wrote a line; returns at a line start.
void End_Case_Block(Case_Writing& writing);

}  // namespace Bld

// ---------------------------------------------------------------------------
// Generator driver and project walk (bld_driver.cc, bld_layout.cc)

namespace Bld {

// The banner and the usage text, each printed at most once per run.
extern bool Banner_Shown;
extern bool Usage_Shown;
void Show_Banner();
void Show_Usage();

// The one project-file argument ("" until taken) and the root project the
// parser returned for it.
extern std::string Main_Project_Argument;
extern Prj::Tree::Node_Ref Root_Project;

// Projects whose Makefile has been written, or is being written, in this
// run, by name.
void Empty_Walked_Projects();
bool Project_Was_Walked(Namet::Name_Ref name);
void Enter_Walked_Project(Namet::Name_Ref name, Prj::Tree::Node_Ref project);

// Checks the directories of the projects whose Makefiles the walk from
// Project writes, then empties the walked projects and writes them.
void Start_Walk(Prj::Tree::Node_Ref project);

// Stops the run (status 4) at the first of those projects, or of the
// projects their Makefiles include, whose directory holds a character that make cannot read in a file name: a blank, a
// control character, a backslash, "[", "?" or "*". Leaves the walked
// projects empty.
void Check_Project_Directories(Prj::Tree::Node_Ref project);

// A directory written so that make reads it back from a Makefile line as it
// is: '$' as "$$", '#' as "\#" (with the backslashes before it doubled).
std::string Make_Text_Of_Directory(std::string_view directory);

// The text of BASE_DIR for the Makefile of a project whose directory is
// Project_Directory, imported or extended through a clause of path Path
// (as written) found as Finding says, by the project whose make prefix is
// P. A clause found AS_WRITTEN names the project's directory by its
// directory part: that part below $(P.base_dir), or as it stands when
// absolute (one trailing '/' dropped). Any other finding gives the
// project's own directory. Either directory text is in the form of
// Make_Text_Of_Directory.
std::string Include_Base_Directory(std::string_view path, Prj::Part::Clause_Finding finding,
                                   std::string_view project_directory, std::string_view p);

// Writes the lines that include the Makefile of Project, imported or
// extended through Path (as written in the clause; Null_Name: no clause)
// found as Finding says, by the project whose make prefix is P.
void Write_Include_Block(Namet::Name_Ref path, Prj::Tree::Node_Ref project,
                         Prj::Part::Clause_Finding finding, std::string_view p);

}  // namespace Bld
