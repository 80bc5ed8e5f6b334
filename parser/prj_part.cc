// The entry of the project parser and the reading of one project file at
// file level: context clause, header, declarative part and closing name.
#include "prj_part.h"

#include <new>
#include <string>
#include <string_view>

#include "console.h"
#include "err_vars.h"
#include "errutil.h"
#include "memory_exhausted.h"
#include "namet.h"
#include "osint.h"
#include "prj.h"
#include "prj_com.h"
#include "prj_declarations.h"
#include "prj_lookup.h"
#include "prj_part_internal.h"
#include "prj_strt.h"
#include "prj_tree.h"
#include "project_scanner.h"
#include "project_source_input.h"
#include "stack_room.h"
#include "tokens.h"
#include "types.h"

namespace Prj::Part {

constinit Table<Import_Entry> Withs{"Prj.Part.Withs", "prj-part:89", 1, 10, 50};
constinit Table<Stack_Entry> Project_Stack{"Prj.Part.Project_Stack", "prj-part:105", 1, 10, 50};
const std::vector<std::string>* Packages_Filter = nullptr;
bool Last_Read_Unreadable = false;
Prj::Tree::Node_Ref Last_Read_Stands_In_For = Prj::Tree::Empty_Node;

namespace {

using Prj::Tree::Empty_Node;
using Prj::Tree::Node_Ref;
using Tokens::Token_Kind;

int32_t Hash_Name(int32_t name) { return (name - Namet::First_Name) & (Int_Map::Buckets - 1); }

// Canonical path name -> the N_PROJECT registered for it.
Int_Map Projects_By_Path{"Prj.Part.Projects_By_Path", "prj-part:120", Hash_Name};
// Canonical path name -> the N_PROJECT of a file whose project name another
// file had declared already. Such a file is not registered; it is read once
// all the same, since reading it again at every import that names it could
// take time exponential in the number of files, and would only repeat its
// messages.
Int_Map Duplicates_By_Path{"Prj.Part.Duplicates_By_Path", "prj-part:122", Hash_Name};

bool Exception_Raised = false;

void Scan() { Prj::Tree::Scan_With_Comments(); }

std::string_view Buffer_Text() {
  return std::string_view(&Prj::Text_Buffer[1], size_t(Prj::Text_Buffer_Last));
}

// name ::= identifier {"." identifier}, into Prj::Text_Buffer; a malformed
// name leaves the buffer empty.
void Read_Dotted_Name() {
  Prj::Text_Buffer_Last = 0;
  for (;;) {
    Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
    if (!At(Token_Kind::TOK_IDENTIFIER)) {
      Prj::Text_Buffer_Last = 0;
      return;
    }
    Prj::Append_To_Buffer(Prj::Lookup::Text_Of(Tokens::Current_Token_Name));
    Scan();
    if (!At(Token_Kind::TOK_DOT)) return;
    Prj::Append_To_Buffer(".");
    Scan();
  }
}

// The file name a project of this name should have, without its suffix:
// every "." of the name becomes "-". The name table keeps an upper-half
// character of an identifier encoded; a file name holds the character itself.
Namet::Name_Ref Expected_File_Name(Namet::Name_Ref name) {
  Namet::Load_Decoded(name);
  std::string text(&Namet::Work_Buffer[1], size_t(Namet::Work_Length));
  for (char& c : text) {
    if (c == '.') c = '-';
  }
  Osint::Fold_File_Name_Case(text);
  return Osint::Enter_Name(text);
}

// A child project a.b must import or extend its parent a.
void Check_Parent(Node_Ref project, Namet::Name_Ref name, Node_Ref extended) {
  const std::string text = Namet::Text_Of(name);
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos) return;
  const Namet::Name_Ref parent = Osint::Enter_Name(std::string_view(text).substr(0, dot));
  if (extended != Empty_Node && Prj::Tree::Node_Name(extended) == parent) return;
  for (Node_Ref with = Prj::Tree::Project_First_Import(project); with != Empty_Node;
       with = Prj::Tree::Import_Next(with)) {
    const Node_Ref imported = Prj::Tree::Referenced_Project(with);
    if (imported != Empty_Node && Prj::Tree::Node_Name(imported) == parent) return;
  }
  Err_Vars::Insert_Name_1 = name;
  Err_Vars::Insert_Name_2 = parent;
  Errutil::Report_Error("project { does not import or extend project {", Prj::Tree::Node_Location(project));
}

// Names the project from its header; resolves its imports and registers it
// under its name.
void Name_Project(Node_Ref project, Namet::Name_Ref name, Namet::Name_Ref name_from_path,
                  Namet::Name_Ref canonical, int32_t first_import, Namet::Name_Ref directory,
                  bool extended, Extension_Kind from_extended) {
  Prj::Tree::Set_Node_Name(project, name);
  const Namet::Name_Ref expected = Expected_File_Name(name);
  if (name_from_path != Namet::Null_Name && name_from_path != expected) {
    Report_Name("?file name does not match unit name, should be `{" + std::string(Prj::Project_Suffix) + "`",
                Tokens::Token_Position, expected);
  }

  Extension_Kind kind = Extension_Kind::NONE;
  if (from_extended == Extension_Kind::EXTENDING_ALL) {
    kind = Extension_Kind::EXTENDING_ALL;
  } else if (extended) {
    kind = Extension_Kind::EXTENDING_SIMPLE;
  }
  Prj::Tree::Set_Project_First_Import(project, Resolve_Imports(first_import, directory, kind));

  if (Prj::Tree::Projects_By_Name::Get(name).Project_Name == name) {
    Errutil::Report_Error("duplicate project name", Tokens::Token_Position);
    Duplicates_By_Path.Set(canonical, project);
    return;
  }
  Prj::Tree::Projects_By_Name::Store(name, Prj::Tree::Project_Name_Entry{name, project, extended});
  Remember_Path(canonical, project);
}

// From "is" to the end of the file: declarations, "end", the closing name,
// ";" and nothing after it.
void Read_Project_Body(Node_Ref project, Node_Ref extended) {
  Prj::Expect_Token(Token_Kind::TOK_IS, "IS");
  Prj::Tree::Set_Trailing_Target(project);
  Prj::Tree::Set_After_Target(project);
  Prj::Tree::Push_End_Node(project);
  const Node_Ref declaration = Prj::Declarations::Read_Project_Declaration(project, extended);
  Prj::Tree::Set_Project_Declaration_Node(project, declaration);
  if (extended != Empty_Node && Prj::Tree::Project_Declaration_Node(extended) != Empty_Node) {
    Prj::Tree::Set_Declaration_Extending_Project(Prj::Tree::Project_Declaration_Node(extended), project);
  }

  Prj::Expect_Token(Token_Kind::TOK_END, "END");
  Prj::Tree::Pop_End_Node();
  if (At(Token_Kind::TOK_END)) Scan();

  Read_Dotted_Name();
  const Namet::Name_Ref name = Prj::Tree::Node_Name(project);
  // Both names come from the scanner, already in lower case, and with any
  // upper-half character encoded alike: they compare as they are stored
  // (folding the encoded text would break the encoding).
  if (name != Namet::Null_Name && Prj::Text_Buffer_Last > 0) {
    const std::string declared = Namet::Text_Of(name);
    if (Buffer_Text() != declared) Errutil::Report_Error("Expected \"" + declared + '"', Tokens::Token_Position);
  }

  Prj::Expect_Token(Token_Kind::TOK_SEMICOLON, "`;`");
  if (At(Token_Kind::TOK_SEMICOLON)) {
    Prj::Tree::Set_After_End_Target(project);
    Scan();
    if (!At(Token_Kind::TOK_EOF)) {
      Errutil::Report_Error("Unexpected text following end of project", Tokens::Token_Position);
    }
  }
}

// Writes the report of an exception caught while parsing on standard error.
void Report_Exception(std::string_view name, std::string_view message) {
  Console::Use_Error_Stream();
  Console::Put_Text("raised ");
  Console::Put_Text(name);
  Console::Put_Text(" : ");
  Console::Put_Text(message);
  Console::End_Line();
  Console::Put_Text("Exception ");
  Console::Put_Text(name);
  Console::Put_Text(" raised, while processing project file");
  Console::End_Line();
  Console::Use_Output_Stream();
  Exception_Raised = true;
  // The parse was cut short: no file is being read any more and no case
  // construction is open.
  Project_Stack.Set_Top(0);
  Prj::Strt::Start_Up();
}

Node_Ref Load(std::string_view project_file_name, bool always_list, bool keep_comments,
              const std::string& current_directory) {
  if (Prj::Com::Trace_Setting != Prj::Trace_Level::DEFAULT) {
    Console::Put_Text("ADA_PROJECT_PATH=\"");
    Console::Put_Text(Search_Path());
    Console::Put_Text_Line("\"");
  }
  const std::string path = Find_Project_File(project_file_name, current_directory).Path;
  Errutil::Reset_Messages();
  Project_Scanner::Set_Line_End_Tokens(keep_comments);
  Project_Scanner::Set_Comment_Tokens(keep_comments);
  if (path.empty()) {
    Prj::Com::Failure_Hook("project file \"", project_file_name, "\" not found");
    return Empty_Node;
  }

  Node_Ref project = Read_Project_File(path, false, Extension_Kind::NONE);
  if (Last_Read_Unreadable) {
    Prj::Com::Failure_Hook("project file \"", path, "\" cannot be read");
    return Empty_Node;
  }
  if (project != Empty_Node && Prj::Tree::Project_Extends_All(project)) Extend_All_Root(project);
  if (Err_Vars::Error_Count > 0) project = Empty_Node;
  if (project == Empty_Node || always_list) Errutil::Print_Messages("project");
  return project;
}

}  // namespace

// ---------------------------------------------------------------------------
// The shared maps

void Int_Map::Reset() {
  for (int32_t& head : heads_) head = 0;
  entries_.Reset();
}

int32_t Int_Map::Find(int32_t key) const {
  int32_t entry = heads_[hash_(key)];
  while (entry != 0 && entries_[entry].Key != key) entry = entries_[entry].Next;
  return entry;
}

int32_t Int_Map::Get(int32_t key) const {
  const int32_t entry = Find(key);
  return entry == 0 ? 0 : entries_[entry].Element;
}

void Int_Map::Set(int32_t key, int32_t element) {
  const int32_t entry = Find(key);
  if (entry != 0) {
    entries_[entry].Element = element;
    return;
  }
  const int32_t bucket = hash_(key);
  entries_.Add_Item(Entry{key, element, heads_[bucket]});
  heads_[bucket] = entries_.Top();
}

void Int_Map::Remove(int32_t key) {
  int32_t* link = &heads_[hash_(key)];
  while (*link != 0 && entries_[*link].Key != key) link = &entries_[*link].Next;
  if (*link != 0) *link = entries_[*link].Next;
}

Node_Ref Project_Of_Path(Namet::Name_Ref canonical_path) { return Projects_By_Path.Get(canonical_path); }

void Remember_Path(Namet::Name_Ref canonical_path, Node_Ref project) {
  Projects_By_Path.Set(canonical_path, project);
}

void Report_Name(std::string_view text, Sinput::Position flag, Namet::Name_Ref name) {
  Err_Vars::Insert_Name_1 = name;
  Errutil::Report_Error(text, flag);
}

// ---------------------------------------------------------------------------
// Entry points

void Start_Up() {
  Start_Up_Search_Path();
  Withs.Reset();
  Project_Stack.Reset();
  Projects_By_Path.Reset();
  Duplicates_By_Path.Reset();
  Reset_Import_Tables();
  Packages_Filter = nullptr;
  Last_Read_Unreadable = false;
  Last_Read_Stands_In_For = Empty_Node;
  Exception_Raised = false;
  Prj::Lookup::Forget_Indexes();
}

bool Exception_Was_Raised() { return Exception_Raised; }

Node_Ref Load_Project_Tree(std::string_view project_file_name, bool always_list,
                           const std::vector<std::string>* packages_filter, bool keep_comments) {
  Exception_Raised = false;
  Stack_Room::Measure();
  // The tree may have been emptied since the last load, and its node numbers
  // given to other nodes.
  Prj::Lookup::Forget_Indexes();
  std::string current_directory = Osint::Current_Directory();
  if (current_directory.back() != '/') current_directory += Osint::Host.Directory_Separator;
  Packages_Filter = packages_filter;
  // Exhausted memory and internal errors end the parse here; a fatal stop
  // ends the program and passes through. Every raiser of Unrecoverable_Error
  // for exhausted memory has written its line; a standard container has not.
  try {
    return Load(project_file_name, always_list, keep_comments, current_directory);
  } catch (const Types::Unrecoverable_Error& error) {
    Report_Exception(Types::Unrecoverable_Error::Full_Name, error.Message);
  } catch (const Types::Internal_Error& error) {
    Report_Exception(Types::Internal_Error::Full_Name, error.Message);
  } catch (const std::bad_alloc& error) {
    Memory_Exhausted::Report();
    Report_Exception("STORAGE_ERROR", error.what());
  }
  return Empty_Node;
}

// project_file ::= context_clause PROJECT name [EXTENDS [ALL] string_literal]
//                  IS declarative_items END name ";"
Node_Ref Read_Project_File(std::string_view path_name, bool extended, Extension_Kind from_extended) {
  Last_Read_Unreadable = false;
  Last_Read_Stands_In_For = Empty_Node;
  const Namet::Name_Ref name_from_path = Project_Name_From(path_name);
  const std::string normalized_text = Normalize_Path(path_name);
  const Namet::Name_Ref normalized = Osint::Enter_Name(normalized_text);
  std::string canonical_text = normalized_text;
  Osint::Fold_File_Name_Case(canonical_text);
  const Namet::Name_Ref canonical = Osint::Enter_Name(canonical_text);

  if (Report_Circularity(canonical, normalized)) return Empty_Node;
  Project_Stack.Add_Item(Stack_Entry{canonical, Empty_Node});
  Node_Ref project = Empty_Node;
  if (Already_Loaded(canonical, extended, from_extended, project)) {
    Project_Stack.Shrink_By_One();
    return project;
  }
  project = Duplicates_By_Path.Get(canonical);
  if (project != Empty_Node) {
    Project_Stack.Shrink_By_One();
    return project;
  }
  // Each file read inside another takes stack; a chain this long, or longer
  // than the stack holds, is refused where it would be read, like a cycle.
  // The main project file nests in nothing and is always read.
  const bool nested = Project_Stack.Top() > 1;
  if (Project_Stack.Top() > Max_Project_Depth ||
      (nested && !Stack_Room::Has_Room(Room_For_A_File))) {
    Errutil::Report_Error("project files nested too deeply", Tokens::Token_Position);
    Project_Stack.Shrink_By_One();
    return Empty_Node;
  }

  Project_Source_Input::Project_Scan_State saved_state;
  Project_Source_Input::Save_State(saved_state);
  // The file is read by its canonical path, the name the tree keeps.
  const Sinput::File_Index file = Project_Source_Input::Load_File_Source(canonical_text);
  Prj::Tree::Comment_Context saved_comments;
  Prj::Tree::Save_Comment_Context(saved_comments);
  if (file == Sinput::No_File) {
    Last_Read_Unreadable = true;
    Project_Stack.Shrink_By_One();
    return Empty_Node;
  }

  Project_Scanner::Start(-1, file);
  Prj::Tree::Clear_Comment_Context();
  Scan();
  if (name_from_path == Namet::Null_Name) {
    Report_Name("?{ is not a valid path name for a project file", Tokens::Token_Position, canonical);
  }
  if (Prj::Com::Trace_Setting != Prj::Trace_Level::DEFAULT) {
    Console::Put_Text("Parsing \"");
    Console::Put_Text(path_name);
    Console::Put_Text_Line("\"");
  }

  const int32_t first_import = Collect_Imports();
  const Namet::Name_Ref directory = Path_Directory(normalized);
  project = Prj::Tree::Create_Node(Prj::Tree::N_PROJECT);
  Project_Stack.Last_Item().Stack_Project = project;
  Prj::Tree::Set_Project_Directory(project, directory);
  Prj::Tree::Set_Node_Path(project, normalized);
  Prj::Tree::Set_Node_Location(project, Tokens::Token_Position);

  Prj::Expect_Token(Token_Kind::TOK_PROJECT, "PROJECT");
  if (At(Token_Kind::TOK_PROJECT)) {
    Prj::Tree::Set_Node_Location(project, Tokens::Token_Position);
    Scan();
  }
  Read_Dotted_Name();
  // A project without a name is neither resolved nor registered.
  Namet::Name_Ref name = Namet::Null_Name;
  if (Prj::Text_Buffer_Last > 0) {
    name = Osint::Enter_Name(Buffer_Text());
    Name_Project(project, name, name_from_path, canonical, first_import, directory, extended,
                 from_extended);
  }

  const Node_Ref extended_project =
      At(Token_Kind::TOK_EXTENDS) ? Read_Extends_Clause(project) : Empty_Node;
  if (!Prj::Tree::Project_Extends_All(project)) Check_Extending_All_Imports(project);
  if (name != Namet::Null_Name) Check_Parent(project, name, extended_project);

  Read_Project_Body(project, extended_project);

  Project_Source_Input::Restore_State(saved_state);
  Project_Stack.Shrink_By_One();
  Prj::Tree::Set_Project_Has_Dropped_Comments(project, Prj::Tree::Comments_Were_Dropped());
  Prj::Tree::Restore_Comment_Context(saved_comments);
  // Only this file counts, not the last one it imported.
  Last_Read_Unreadable = false;
  Last_Read_Stands_In_For = Empty_Node;
  return project;
}

}  // namespace Prj::Part
