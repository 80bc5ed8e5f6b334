// The Makefile generator: the driver and its project walk, make names and
// the writers every Makefile line passes through, the values known at
// generation time, and the translation of a project's declarations,
// expressions, case constructions and external values into make text. The
// variables the generator's parts share are in bld_internal.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "namet.h"
#include "prj.h"
#include "prj_tree.h"

namespace Bld {

// ---------------------------------------------------------------------------
// Generator driver and project walk

// Start-up of the generator: the translation's start-up, then the walk and
// the command line back to their start values.
void Start_Up();

// Reads the command line (the arguments after the program name), loads the
// project tree and writes one Makefile per project. Returns when the run
// succeeded or only printed the usage; every other end stops the program.
void Generate_Makefiles(const std::vector<std::string_view>& arguments);

// Ends the run with status 1 after the report
// "<tool>: unhandled error NAME[: MESSAGE]" on standard error, for an error
// that nothing else handled.
[[noreturn]] void Stop_Unhandled_Error(std::string_view name, std::string_view message);

// Loads the project tree of the main project file `argument` and, when it
// loaded, enters the four names the walk compares against ("ide",
// "compiler_command", "main_language", "c++"); gives the root project, 0
// when the parser found errors. Called after Project_Units::Set_Up_Run.
Prj::Tree::Node_Ref Load_Root_Project(std::string_view argument);

// Writes the Makefile of Project and, unless -R, first those of every
// project it imports or extends, each once per run. Project 0 does nothing.
void Write_Project_Makefile(Prj::Tree::Node_Ref project);

// ---------------------------------------------------------------------------
// Start-up

// The translation's share of the generator's start-up: Static_Text and the
// five static records get their first buffers, External_Numbers is emptied,
// Variable_Names and Switches are reset, and the run's counters and
// reference permission state take their start values.
void Start_Up_Translation();

// ---------------------------------------------------------------------------
// Make names and writers

// Make variables that a Makefile fragment sets itself: an external value of
// one of these names is read from the variable of that name + ".saved".
inline constexpr std::string_view Reserved_Make_Names[] = {
    "ADA_BODY", "ADA_FLAGS", "ADA_MAINS",    "ADA_SOURCES", "ADA_SPEC",  "AR_CMD",  "AR_EXT",
    "BASE_DIR", "CC",        "C_EXT",        "CFLAGS",      "CXX",       "CXX_EXT", "CXXFLAGS",
    "DEPS_PROJECT", "EXEC",  "EXEC_DIR",     "KEVAMAKE",    "LANGUAGES", "LD_FLAGS", "LIBS",
    "MAIN",     "OBJ_EXT",   "OBJ_DIR",      "PROJECT_FILE", "SRC_DIRS"};
static_assert(std::size(Reserved_Make_Names) == 26);

// Every writer appends to the current line of the Makefile being written;
// only End_Line and Emit_Line end it.

// Appends S; with Saved True and S exactly one of Reserved_Make_Names,
// appends ".saved" after it.
void Emit(std::string_view s, bool saved = false);
void End_Line();
void Emit_Line(std::string_view s);
void Emit_Name(Namet::Name_Ref n);        // as stored
void Emit_Lower_Name(Namet::Name_Ref n);  // lower case
void Emit_Upper_Name(Namet::Name_Ref n);  // upper case
// First character and each one after an underscore in upper case, the rest
// in lower case: Myproj_Main.
void Emit_Mixed_Name(Namet::Name_Ref n);
void Emit_Number(int32_t value);
void Emit_Separator();
// In upper case, except that C++ is written CXX.
void Emit_Language_Name(Namet::Name_Ref n);
// PROJECT[.package].VARIABLE
void Emit_Variable_Name(Prj::Tree::Node_Ref project, Namet::Name_Ref package,
                        Namet::Name_Ref variable);
// PROJECT[.package].attribute[.INDEX]; the index of switches is the file
// name as written, any other index a language name.
void Emit_Attribute_Name(Prj::Tree::Node_Ref project, Namet::Name_Ref package,
                         Namet::Name_Ref attribute, Namet::Name_Ref index);

// Writes the make variable as one single-quoted shell operand,
// '$(subst ','\'',$(VARIABLE))', so that whatever its value holds reaches
// the command as one word and runs nothing.
void Emit_Quoted_Variable(std::string_view make_variable);

// ---------------------------------------------------------------------------
// Values known at generation time

void Append_Static_Text(std::string_view s);
void Append_Static_Name(Namet::Name_Ref n);

// A value of the project known at generation time: Text's size is the
// buffer's capacity and its first Length characters the value; Length 0
// means that no value is stored; Is_Static False that the value is known
// only to make.
struct Static_Value {
  std::string Text;
  int32_t Length = 0;
  bool Is_Static = true;

  std::string_view View() const { return std::string_view(Text.data(), size_t(Length)); }
};

// Every record back to no value and static (buffers kept).
void Reset_Static_Values();

// "" when not static, Default when no value is stored, else the value.
std::string Static_Value_Or_Default(const Static_Value& value, std::string_view default_text);

// Kind of a source file by its name's suffix.
enum class Source_Kind : uint8_t { UNKNOWN, ADA_SPEC, ADA_BODY, C, CXX, NONE };
static_assert(static_cast<int>(Source_Kind::NONE) == 5);

// By the current suffixes: C, CXX, or ADA_BODY for an Ada body or spec;
// NONE when no suffix matches and both C suffixes are known, else UNKNOWN.
Source_Kind Classify_Source(Namet::Name_Ref file);

// ---------------------------------------------------------------------------
// Expressions

// Appends the make text of the expression whose first term is First_Term
// (0: none) and records in Last_Value_Status and Static_Text whether it is
// known now. In_Case: the declaration stands in a case alternative; Reset:
// start a new static value.
void Write_Expression(Prj::Tree::Node_Ref project, Prj::Tree::Node_Ref first_term,
                      Prj::Value_Kind kind, bool in_case, bool reset);

bool Same_Name_Ignoring_Case(Namet::Name_Ref left, Namet::Name_Ref right);

// ---------------------------------------------------------------------------
// Declarations

// Translates the declarative items from First_Item on, of the project or of
// its package Package (Null_Name at project level); In_Case inside a case
// alternative. Called and returns at a line start.
void Translate_Items(Prj::Tree::Node_Ref project, Namet::Name_Ref package, bool in_case,
                     Prj::Tree::Node_Ref first_item);

// ---------------------------------------------------------------------------
// External values

// Number given to an N_EXTERNAL_VALUE node; 0 when never numbered.
int32_t External_Number(Prj::Tree::Node_Ref external_value);

// Numbers the external values of the project's items and writes the block
// that sets each one's make variable; nothing when there are none. Called
// and returns at a line start.
void Write_External_Values(Prj::Tree::Node_Ref project);

}  // namespace Bld

