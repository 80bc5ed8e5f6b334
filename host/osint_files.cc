// Whole-file readers, the list of file names given on the command line,
// checked output, name operations and host conversions.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "console.h"
#include "options.h"
#include "osint.h"
#include "osint_internal.h"

namespace Osint {

using namespace Internal;

// Set_Program fills Program_Running and Program_Is_Set; Start_Up_Search_Data puts every variable
// from here to Current_Object_Stamp back to these values. Until a program is set, Next_File_Name
// touches no search table.
Program_Kind Program_Running = Program_Kind::UNSPECIFIED;
bool Program_Is_Set = false;
bool Primary_Dir_Only = false;
Namet::Name_Ref Current_File_Name = Namet::Null_Name;
int32_t File_Names_Last = 0;
int32_t File_Names_Cursor = 0;

// Load_Whole_File and Read_Library_File fill these. Load_Whole_File sets the source pair even when
// the file is not found, to Null_Name and that name's stamp.
Namet::Name_Ref Current_Source_File = Namet::Null_Name;
Types::Stamp Current_Source_Stamp = Types::Empty_Stamp;
Namet::Name_Ref Current_Library_File = Namet::Null_Name;
Types::Stamp Current_Library_Stamp = Types::Empty_Stamp;
Namet::Name_Ref Current_Object_File = Namet::Null_Name;
Types::Stamp Current_Object_Stamp = Types::Empty_Stamp;

namespace {

// The names given on the command line, from index 1.
constinit Table<char*> File_Names{"File_Names", "osint:file_names", 1, 10, 100};

// The current output file.
int Output_Descriptor = -1;
// Write_Checked uses this name to report a failed write and to remove the partial file.
Namet::Name_Ref Output_Name = Namet::Null_Name;

// Hi is one past the last read character, and that is where the end-of-file character goes. For
// example, lo = 1 and the text "ab" give Hi = 3, with Text[2] as the end-of-file character.
std::optional<Whole_File> Whole_File_At(Namet::Name_Ref found, Sinput::Position lo) {
  std::optional<std::string> text = Read_File(Namet::Text_Of(found));
  if (!text) return std::nullopt;
  Whole_File file;
  file.Lo = lo;
  file.Hi = lo + static_cast<Sinput::Position>(text->size());
  file.Text = std::move(*text);
  file.Text += Sinput::End_Of_File_Char;
  return file;
}

// Position of the last directory separator of text, or npos.
size_t Last_Separator(std::string_view text) {
  // Scans backward so the separator found is the last one.
  for (size_t i = text.size(); i > 0; --i) {
    if (Is_Dir_Separator(text[i - 1])) return i - 1;
  }
  return std::string_view::npos;
}

// For MAKE, a name without suffix is the first of name.adb and name.ads
// found along the source directories.
Namet::Name_Ref With_Found_Body_Or_Spec(const std::string& simple) {
  // A name that already has a dot is kept as given. For example, "main" becomes "main.adb" if that
  // file is found, else "main.ads" if that one is found, else stays "main".
  if (simple.find('.') != std::string::npos) return Enter_Name(simple);
  for (std::string_view suffix : {".adb", ".ads"}) {
    const Namet::Name_Ref candidate = Enter_Name(simple + std::string(suffix));
    if (Source_Path_Of(candidate) != Namet::Null_Name) return candidate;
  }
  return Enter_Name(simple);
}

}  // namespace

// Each slot holds a malloc'd text, so it is freed before Reset drops the slots. Nothing else frees
// them.
void Start_Up_Search_Data() {
  for (int32_t i = File_Names.First(); i <= File_Names.Last(); ++i) std::free(File_Names[i]);
  File_Names.Reset();
  File_Names_Last = 0;
  File_Names_Cursor = 0;
  Current_File_Name = Namet::Null_Name;
  Program_Running = Program_Kind::UNSPECIFIED;
  Program_Is_Set = false;
  Primary_Dir_Only = false;
  for (Namet::Name_Ref* name : {&Current_Source_File, &Current_Library_File, &Current_Object_File}) {
    *name = Namet::Null_Name;
  }
  for (Types::Stamp* stamp : {&Current_Source_Stamp, &Current_Library_Stamp, &Current_Object_Stamp}) {
    *stamp = Types::Empty_Stamp;
  }
  Output_Descriptor = -1;
  Output_Name = Namet::Null_Name;
  Start_Up_Relocation();
}

std::optional<Whole_File> Load_Whole_File(Namet::Name_Ref name, Sinput::Position lo,
                                          File_Kind kind) {
  // Only the name last taken by Next_File_Name is a fatal stop when missing; any other missing
  // file just gives no result.
  const Namet::Name_Ref found = Find_In_Search_Dirs(name, kind);
  Current_Source_File = found;
  Current_Source_Stamp = Stamp_Of_File(found);
  if (found == Namet::Null_Name) {
    if (name == Current_File_Name) Stop_With_Message("Cannot find: ", Namet::Text_Of(name));
    return std::nullopt;
  }
  return Whole_File_At(found, lo);
}

// Library files are always read with Lo = 1. When fatal is false, a missing or unreadable file
// gives nothing, but a missing object under the consistency check still stops.
std::optional<Whole_File> Read_Library_File(Namet::Name_Ref name, bool fatal) {
  const Namet::Name_Ref found = Find_In_Search_Dirs(name, File_Kind::LIBRARY);
  Current_Library_File = found;
  if (found == Namet::Null_Name) {
    if (fatal) Stop_With_Message("Cannot find: ", Namet::Text_Of(name));
    return std::nullopt;
  }
  Current_Library_Stamp = Stamp_Of_File(found);
  // The object name is the library name with its last four characters replaced. For example,
  // "pkg.ali" becomes "pkg.o".
  Current_Object_File = Object_Name_Of(found);
  if (Options::Settings.Search_Flags.Check_Object_Consistency) {
    Current_Object_Stamp = Stamp_Of_File(Current_Object_File);
    // A library marked read-only may lack its object file.
    if (Current_Object_Stamp == Types::Empty_Stamp && !Is_Read_Only_Library(found)) {
      Stop_With_Message("Cannot find: ", Namet::Text_Of(Current_Object_File));
    }
  }
  std::optional<Whole_File> file = Whole_File_At(found, 1);
  if (!file && fatal) Stop_With_Message("Cannot open: ", Namet::Text_Of(name));
  return file;
}

// The list may hold slots beyond File_Names_Last from before the last
// Prepare_Search_Tables; they are reused.
void Add_File_Name(std::string_view name) {
  // The count goes up first, so the new name takes slot File_Names_Last. An existing slot is
  // overwritten in place rather than appended.
  ++File_Names_Last;
  if (File_Names_Last > File_Names.Last()) {
    File_Names.Add_Item(Owned_Copy(name));
  } else {
    Replace_Entry(File_Names, File_Names_Last, name);
  }
}

bool More_File_Names() { return File_Names_Cursor < File_Names_Last; }

int32_t File_Name_Count() { return File_Names_Last; }

Namet::Name_Ref Next_File_Name() {
  // Callers must check More_File_Names first.
  if (!More_File_Names()) Types::Raise_Internal_Error("osint:1584");
  ++File_Names_Cursor;
  const std::string name = File_Names[File_Names_Cursor];
  const size_t separator = Last_Separator(name);
  const size_t simple_start = separator == std::string::npos ? 0 : separator + 1;
  // A name ending in a separator, such as "src/", has no simple name.
  if (simple_start >= name.size()) Stop_With_Message("File name missing");
  // The directory keeps its final separator. For example, "src/main.adb" gives dir "src/" and
  // simple name "main.adb", and "main.adb" gives an empty dir.
  const std::string dir = name.substr(0, simple_start);
  switch (Program_Running) {
    // The compiler searches only the primary directory, even when it is empty. Make does so only
    // when a directory was given.
    case Program_Kind::COMPILER:
      Replace_Entry(Src_Search_Directories, 0, dir);
      Primary_Dir_Only = true;
      break;
    case Program_Kind::MAKE:
      Replace_Entry(Src_Search_Directories, 0, dir);
      Primary_Dir_Only = !dir.empty();
      break;
    case Program_Kind::BINDER:
    // Directory_Form turns an empty dir into "./", unlike the source cases, which store dir as it
    // is.
    case Program_Kind::KEVALS: Replace_Entry(Lib_Search_Directories, 0, Directory_Form(dir)); break;
    case Program_Kind::UNSPECIFIED: break;
  }
  std::string simple = name.substr(simple_start);
  // The name is folded before it is entered, so later lookups see the host's case.
  Fold_File_Name_Case(simple);
  Current_File_Name = Enter_Name(simple);
  if (Program_Running == Program_Kind::MAKE) Current_File_Name = With_Found_Body_Or_Spec(simple);
  return Current_File_Name;
}

void Set_Program(Program_Kind kind) {
  // A second call is a fatal stop, even with the same kind.
  if (Program_Is_Set) Stop_With_Message("Set_Program called twice");
  Program_Is_Set = true;
  Program_Running = kind;
}

// Both modes write the same bytes on this host.
int Create_Output_File(Output_Mode) {
  // The caller must load the file name into the work buffer first. An existing file is truncated,
  // and the new descriptor and name replace the current ones.
  const std::string name(&Namet::Work_Buffer[1], static_cast<size_t>(Namet::Work_Length));
  const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (descriptor < 0) Stop_With_Message("Cannot create: ", name);
  Output_Descriptor = descriptor;
  Output_Name = Enter_Name(name);
  return descriptor;
}

void Write_Checked(std::string_view bytes) {
  const ssize_t written = ::write(Output_Descriptor, bytes.data(), bytes.size());
  // A short write counts as a failure just as an error result does.
  if (written >= 0 && static_cast<size_t>(written) == bytes.size()) return;
  // The name is a path as the host gave it, not an encoded name: decoding
  // it would misread its upper-case letters.
  const std::string name = Namet::Text_Of(Output_Name);
  Console::Put_Text("error: disk full writing ");
  Console::Put_Text(name);
  Console::End_Line();
  ::close(Output_Descriptor);
  ::unlink(name.c_str());
  Exit_With_Code(Exit_Code::E_FATAL);
}

void Write_Line_Checked(std::string_view text) {
  Write_Checked(text);
  Write_Checked("\n");
}

Namet::Name_Ref Directory_Of(Namet::Name_Ref name) {
  const std::string text = Namet::Text_Of(name);
  const size_t separator = Last_Separator(text);
  // With no separator, the result is "." followed by the host separator. Otherwise the final
  // separator is kept; for example, "a/b.c" gives "a/".
  if (separator == std::string::npos) return Enter_Name(std::string(".") + Host.Directory_Separator);
  return Enter_Name(std::string_view(text).substr(0, separator + 1));
}

Namet::Name_Ref Without_Directory(Namet::Name_Ref name) {
  const std::string text = Namet::Text_Of(name);
  const size_t separator = Last_Separator(text);
  if (separator == std::string::npos) return name;
  return Enter_Name(std::string_view(text).substr(separator + 1));
}

Namet::Name_Ref Without_Suffix(Namet::Name_Ref name) {
  const std::string text = Namet::Text_Of(name);
  const size_t dot = text.rfind('.');
  // A dot at position 0, as in ".profile", is not taken as a suffix.
  if (dot == std::string::npos || dot == 0) return name;
  return Enter_Name(std::string_view(text).substr(0, dot));
}

Namet::Name_Ref Name_With_Suffix(Namet::Name_Ref name, std::string_view suffix) {
  return Enter_Name(Namet::Text_Of(name) + std::string(suffix));
}

Namet::Name_Ref Object_Name_Of(Namet::Name_Ref name) {
  const std::string text = Namet::Text_Of(name);
  // A text of four characters or fewer keeps nothing, so the result is the object suffix alone.
  const size_t kept = text.size() > 4 ? text.size() - 4 : 0;
  return Enter_Name(text.substr(0, kept) + std::string(Object_Suffix));
}

Namet::Name_Ref Executable_File_Name(Namet::Name_Ref name) {
  // Null_Name passes through without the suffix.
  if (name == Namet::Null_Name) return name;
  return Enter_Name(Namet::Text_Of(name) + Host.Executable_Suffix);
}

std::string Tool_Name_For(std::string_view name) {
  // Unlike Put_Tool_Name, this leaves the command name in the work buffer. Everything up to and
  // including the last '-' is kept as a prefix. For example, command "arm-elf-make" with "ld"
  // gives "arm-elf-ld", and a command without '-' gives "ld".
  Load_Command_Name();
  const std::string_view command(&Namet::Work_Buffer[1], static_cast<size_t>(Namet::Work_Length));
  const size_t dash = command.rfind('-');
  if (dash == std::string_view::npos) return std::string(name);
  return std::string(command.substr(0, dash + 1)) + std::string(name);
}

std::string Library_Switch_For(std::string_view name) {
  // For example, "foo" gives "-lfoo-3.4".
  return "-l" + std::string(name) + "-3.4";
}

// A null text has length 0, and Text_From_C turns it into an empty string.
int32_t C_Length(const char* text) {
  return text == nullptr ? 0 : static_cast<int32_t>(std::strlen(text));
}

std::string Text_From_C(const char* text) { return text == nullptr ? std::string() : text; }

std::string Join_Texts(std::string_view a, std::string_view b) {
  return std::string(a) + std::string(b);
}

std::vector<std::string> Join_Name_Lists(const std::vector<std::string>& a,
                                         const std::vector<std::string>& b) {
  std::vector<std::string> joined = a;
  joined.insert(joined.end(), b.begin(), b.end());
  return joined;
}

std::string Canonical_Path_List(std::string_view path) { return std::string(path); }
std::string Canonical_Dir(std::string_view dir) { return std::string(dir); }
std::string Canonical_File(std::string_view file) { return std::string(file); }
// The list is not split: the whole text comes back as its one item.
std::vector<std::string> Canonical_File_List(std::string_view files) {
  return {std::string(files)};
}
std::optional<std::string> Host_Dir(std::string_view dir) { return std::string(dir); }
std::optional<std::string> Convert_To_Host_Path(std::string_view path) {
  return std::string(path);
}

}  // namespace Osint
