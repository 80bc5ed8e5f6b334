// Host services shared by both programs: how a program ends, the fatal stop
// with the tool name, the command name, file-name case and directory
// separators, and the answers this host gives to the questions the rest of
// the system asks about it.
#pragma once

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "namet.h"
#include "sinput.h"
#include "types.h"

namespace Osint {

// Exit kinds, in this order, with the process status Exit_With_Code gives
// each.
enum class Exit_Code {
  E_SUCCESS,     // 0
  E_WARNINGS,    // 0
  E_NO_CODE,     // 6
  E_NO_COMPILE,  // 1: an error that nothing handled (vdx2make)
  E_ERRORS,      // 5
  E_FATAL,       // 4: the fatal stop
  E_ABORT,       // none: the process aborts (SIGABRT)
};
static_assert(static_cast<int>(Exit_Code::E_ABORT) == 6);

// What the host answers about itself. Every host-dependent rule of the
// system reads these and nothing else, so a test can put the answers of
// another host in place and check that host's behaviour.
struct Host_Answers {
  bool Case_Sensitive_Names = true;   // file names differ by letter case
  char Directory_Separator = '/';
  char Path_List_Separator = ':';     // between entries of PATH and the like
  const char* Executable_Suffix = "";  // "" when programs carry none
  int32_t Max_File_Name_Length = -1;  // -1: no limit
  char Identifier_Set = 'p';
};

// The host the programs run on.
inline constexpr Host_Answers This_Host{true, '/', ':', "", -1, 'p'};
// The DOS host: names fold to lower case, ';' lists, ".exe" programs,
// eight-character names.
inline constexpr Host_Answers Dos_Host{false, '/', ';', ".exe", 8, 'p'};

// The answers in force; This_Host unless a test replaces them (then it runs
// the start-ups again).
extern Host_Answers Host;

// True when file names keep their case (set by Start_Up_Data from Host).
extern bool Host_Names_Keep_Case;

// Largest file-name length that stands for "no limit".
inline constexpr int32_t No_File_Name_Limit = 2147483647;

// First start-up step: takes the case answer of the host.
void Start_Up_Data();
// Second start-up step: the identifier set and the file-name length limit.
void Start_Up();
// Start-up of what only project reading reads: the search constants, the
// file-name list, the relocation state, the search tables and caches, and
// the entries the physical paths have looked at.
void Start_Up_Search();

// Ends the process with the status of the kind (E_ABORT aborts it).
[[noreturn]] void Exit_With_Code(Exit_Code kind);

// The fatal stop: "<tool name>: " and the three texts as one line on
// standard error, then exit status 4.
[[noreturn]] void Stop_With_Message(std::string_view s1, std::string_view s2 = "",
                                    std::string_view s3 = "");

// Writes the lower-cased command name to the console, keeping the caller's
// name buffer as it was.
void Put_Tool_Name();

// The one-line error report: the lower-cased command name, ": " and the
// texts one after another, as one line on standard error.
void Put_Error_Line(std::initializer_list<std::string_view> texts);

// Puts the simple name of the running command (argument 0 without its
// directories, version suffix and ".exe") in Namet::Work_Buffer.
void Load_Command_Name();

// Sets argument 0, from which the command's name and its installation are
// found; null stands for no argument 0 (an empty name). Each program's main
// passes its argv[0] once, before the start-ups and anything else that may
// stop, and nothing sets it again: the start-ups keep it, so every stop
// names the program. Tests set the name they need, or null for none. The
// text must be NUL-terminated and is kept, not copied, for the rest of the
// run, as argv[0] and literals are.
void Set_Command_Argument(const char* argument_0);

// Folds a file name to the host's case, in place: lower case when names do
// not keep their case, unchanged otherwise. Only 'A' .. 'Z' change.
void Fold_File_Name_Case(std::span<char> text);

// True for the host's directory separator and for '/'.
bool Is_Dir_Separator(char c);

// ---------------------------------------------------------------------------
// Paths and names (osint_paths.cc): the one place each of these rules lives.

// A path beginning with a directory separator, or with a letter and ':'
// ("c:" and "c:foo" included).
bool Is_Absolute_Path(std::string_view path);

// True when path names a regular file (symbolic links followed).
bool Is_Regular_File(std::string_view path);

// How a program ends when the current directory cannot be read; it is given
// the whole message and must not return.
using Directory_Failure_Stop = void (*)(std::string_view message);

// The current directory as the host reports it, without a final separator
// unless it is the root. When the host cannot report it, the program ends
// with "cannot read the current directory: " and the cause: through `stop`
// when one is given, else through Stop_With_Message.
std::string Current_Directory(Directory_Failure_Stop stop = nullptr);

// The lexical form of a path: "." components and repeated separators
// dropped, each ".." taking back the component before it. At the root of
// an absolute path ("/" or a drive "c:/") a ".." has nothing to take back
// and is dropped; a relative path keeps the ".." it cannot resolve, and is
// "." when nothing is left. No final separator except the root's. Nothing
// is looked up on disk.
std::string Lexically_Normal(std::string_view path);

// The path made absolute against the current directory, in lexical form.
std::string Absolute_Lexical_Form(std::string_view path);

// The path of the regular file that path names, as the system reaches it:
// the directory part resolved physically (symbolic links and ".." as the
// system resolves them, against the current directory when relative), the
// file name kept as written; "" when it names no regular file, links
// followed. Each directory and file on the way is
// looked at once in a run: the answers hold until the next start-up.
std::string Physical_Regular_File(std::string_view path);

// The text entered in the name table through the work buffer; a text longer
// than the buffer is cut at its end.
Namet::Name_Ref Enter_Name(std::string_view text);

// Lower case of the Latin-1 letters: 'A' .. 'Z' and 16#C0# .. 16#DE# but
// 16#D7#; every other character unchanged.
char Latin_1_Lower(char c);
std::string Latin_1_Lower_Text(std::string_view text);

// Upper case, the mirror of Latin_1_Lower: 'a' .. 'z' and 16#E0# .. 16#FE#
// but 16#F7#; every other character unchanged.
char Latin_1_Upper(char c);
std::string Latin_1_Upper_Text(std::string_view text);

// ---------------------------------------------------------------------------
// Search paths, file lookup, whole-file readers, the list of file names given
// on the command line, checked output, name operations and installation
// relocation (osint_search.cc, osint_files.cc, osint_prefix.cc). Only the
// start-up steps run in either program; the rest serves the file-name
// mapping, the target parameters and the project environment.
// ---------------------------------------------------------------------------

enum class File_Kind { SOURCE, LIBRARY, CONFIG, DEFINITION, PREPROCESSING_DATA };
static_assert(static_cast<int>(File_Kind::PREPROCESSING_DATA) == 4);

enum class Program_Kind { COMPILER, BINDER, MAKE, KEVALS, UNSPECIFIED };
static_assert(static_cast<int>(Program_Kind::UNSPECIFIED) == 4);

// The program being run, once Set_Program has been called.
extern Program_Kind Program_Running;
extern bool Program_Is_Set;

// Set when only the primary directory is searched for Current_File_Name.
extern bool Primary_Dir_Only;
// The simple name last taken by Next_File_Name.
extern Namet::Name_Ref Current_File_Name;
// Names added by Add_File_Name, and the index of the one last taken.
extern int32_t File_Names_Last;
extern int32_t File_Names_Cursor;

// The files the readers last worked on, with their stamps.
extern Namet::Name_Ref Current_Source_File;
extern Types::Stamp Current_Source_Stamp;
extern Namet::Name_Ref Current_Library_File;
extern Types::Stamp Current_Library_Stamp;
extern Namet::Name_Ref Current_Object_File;
extern Types::Stamp Current_Object_Stamp;

// Parts of the search start-up (run by Start_Up_Search, in this order with
// the physical paths' between them): the search constants and the file-name list; the tables' first storage
// and empty caches.
void Start_Up_Search_Data();
void Start_Up_Search_Tables();

// File-name list emptied, each search table reduced to its empty entry 0.
void Prepare_Search_Tables();

// Fills the search tables from ADA_OBJECTS_PATH, ADA_INCLUDE_PATH, the
// files named by ADA_PRJ_INCLUDE_FILE and ADA_PRJ_OBJECTS_FILE and the
// installation's default-path files.
void Build_Search_Dirs();

// Adds Directory_Form (dir) to a table; an empty dir is a fatal stop.
void Append_Source_Dir(std::string_view dir);
void Append_Library_Dir(std::string_view dir);
void Enter_Search_Dir(std::string_view dir, bool source);
// Adds each item of a path list to one table.
void Append_Path_List(std::string_view path, bool source);

// Adds every non-empty line of the file as a directory; a file that cannot
// be read adds nothing.
void Read_Dirs_File(std::string_view file_name, bool source);

// The text of prefix & file_name as one path list, relative items put under
// prefix; default_path when the file cannot be read.
std::string Read_Path_File(std::string_view prefix, std::string_view file_name,
                           std::string_view default_path);

// Items of a path list, separated by the host's list separator; empty
// items are skipped. Start_Path_Items puts the cursor at the start.
void Start_Path_Items(std::string_view path);
std::optional<std::string> Next_Path_Item(std::string_view path);

// A run-time directory given by name: its source ("adainclude") or object
// ("adalib") directory or default-path list, or nothing.
std::optional<std::string> Runtime_Dir(std::string_view name, bool source);

// A directory name ending with a separator: "./" for an empty one, quotes
// removed.
std::string Directory_Form(std::string_view dir);
bool Is_Quoted(std::string_view text);

std::string Source_Dir_At(int32_t n);
std::string Library_Dir_At(int32_t n);
int32_t Source_Dir_Count();
int32_t Library_Dir_Count();
std::string Primary_Source_Dir();

// The full name of a file along the search directories, or Null_Name.
Namet::Name_Ref Find_In_Search_Dirs(Namet::Name_Ref name, File_Kind kind);
Namet::Name_Ref Try_Directory(Namet::Name_Ref name, File_Kind kind, int32_t dir_index);
Namet::Name_Ref Library_Path_Of(Namet::Name_Ref name);
Namet::Name_Ref Source_Path_Of(Namet::Name_Ref name);
Namet::Name_Ref Source_With_Stamp(Namet::Name_Ref name, const Types::Stamp& stamp);

// With the cache on, lookups and stamps are remembered per name.
void Set_Find_Cache(bool on);
Namet::Name_Ref Cached_Find(Namet::Name_Ref name, File_Kind kind);
Types::Stamp Cached_Stamp(Namet::Name_Ref name, File_Kind kind);
Types::Stamp Cached_Source_Stamp(Namet::Name_Ref name);

// Modification time of a regular file as a stamp; blanks otherwise.
Types::Stamp Stamp_Of_File(Namet::Name_Ref name);
Types::Stamp Library_Stamp_Of(Namet::Name_Ref name);
Types::Stamp Stamp_From_Time(std::time_t time);
bool Is_Read_Only_Library(Namet::Name_Ref name);

// A file read whole: character p is Text[p - Lo], for Lo <= p <= Hi, and
// the character at Hi is the end-of-file character.
struct Whole_File {
  std::string Text;
  Sinput::Position Lo = 0;
  Sinput::Position Hi = 0;
  Sinput::Source_Text View() const { return {Text.data(), Lo}; }
};
std::optional<Whole_File> Load_Whole_File(Namet::Name_Ref name, Sinput::Position lo,
                                          File_Kind kind);
std::optional<Whole_File> Read_Library_File(Namet::Name_Ref name, bool fatal);

// File names given on the command line.
void Add_File_Name(std::string_view name);
bool More_File_Names();
int32_t File_Name_Count();
Namet::Name_Ref Next_File_Name();
void Set_Program(Program_Kind kind);

// Checked output to the one current output file.
enum class Output_Mode { BINARY, TEXT };
int Create_Output_File(Output_Mode mode);
void Write_Checked(std::string_view bytes);
void Write_Line_Checked(std::string_view text);

// Name operations.
Namet::Name_Ref Directory_Of(Namet::Name_Ref name);
Namet::Name_Ref Without_Directory(Namet::Name_Ref name);
Namet::Name_Ref Without_Suffix(Namet::Name_Ref name);
Namet::Name_Ref Name_With_Suffix(Namet::Name_Ref name, std::string_view suffix);
Namet::Name_Ref Object_Name_Of(Namet::Name_Ref name);
Namet::Name_Ref Executable_File_Name(Namet::Name_Ref name);
std::string Tool_Name_For(std::string_view name);
std::string Library_Switch_For(std::string_view name);

// Installation directory and relocation of compiled-in directories.
std::string Install_Dir_Of(std::string_view path);
std::string Install_Dir_Of_Command();
std::string Default_Source_Prefix();
std::string Default_Object_Prefix();
std::string Relocate_Default_Dir(std::string_view prefix, std::string_view path);
std::string Relocate_Through_Prefix(std::string_view path);

// Small text helpers.
int32_t C_Length(const char* text);
std::string Text_From_C(const char* text);
std::string Join_Texts(std::string_view a, std::string_view b);
std::vector<std::string> Join_Name_Lists(const std::vector<std::string>& a,
                                         const std::vector<std::string>& b);

// Host forms of paths; every one is the identity on this host.
std::string Canonical_Path_List(std::string_view path);
std::string Canonical_Dir(std::string_view dir);
std::string Canonical_File(std::string_view file);
std::vector<std::string> Canonical_File_List(std::string_view files);
std::optional<std::string> Host_Dir(std::string_view dir);
std::optional<std::string> Convert_To_Host_Path(std::string_view path);

}  // namespace Osint

// The compiled-in directories relocated to where the toolset is installed
// (their texts are in default_paths.h; relocation needs the host layer).
namespace Default_Paths {

std::string Include_Directory();
std::string Object_Directory();
std::string Target_Text();
std::string Search_Prefix();

}  // namespace Default_Paths
