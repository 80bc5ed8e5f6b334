// Make names and the writers every Makefile line passes through; the values
// known at generation time and the classification of source files.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "bld.h"
#include "bld_internal.h"
#include "makefile_writer.h"
#include "namet.h"
#include "osint.h"
#include "snames.h"

namespace Bld {

Namet::Name_Ref Ide_Name = Namet::Null_Name;
Namet::Name_Ref Compiler_Command_Name = Namet::Null_Name;
Namet::Name_Ref Main_Language_Name = Namet::Null_Name;
Namet::Name_Ref Cpp_Name = Namet::Null_Name;

Text_Buffer Static_Text;
Static_Value C_Ext;
Static_Value Cxx_Ext;
Static_Value Ada_Body;
Static_Value Ada_Spec;
Static_Value Languages;

Declaration_State Source_Files_State = Declaration_State::Not_Declared;
Declaration_State Source_List_File_State = Declaration_State::Not_Declared;

constinit Table<Namet::Name_Ref> Variable_Names{"Bld.Variable_Names", "bld:164", 1, 10, 10};
constinit Table<Namet::Name_Ref> Switches{"Bld.Switches", "bld:176", 1, 10, 10};

namespace {

// A name table can grow to hundreds of thousands of entries (one per file
// with its own switches), so membership is answered by a hash set kept
// beside each table, of the names of its entries up to Indexed_Last. The
// tables only grow through Add_Name_Once, so a table whose last entry lies
// below Indexed_Last has been reset since and its set is started again.
struct Name_Index {
  const Table<Namet::Name_Ref>* Indexed_Table = nullptr;
  int32_t Indexed_Last = 0;
  std::unordered_set<Namet::Name_Ref> Names;
};

// The indexes, one per table asked about; emptied by the start-up.
constinit std::vector<Name_Index> Name_Indexes;

constexpr size_t Static_Text_First_Size = 10;
constexpr size_t Suffix_First_Size = 10;
constexpr size_t Languages_First_Size = 50;

void Start_Value(Static_Value& value, size_t first_size) {
  value.Text.assign(first_size, ' ');
  value.Length = 0;
  value.Is_Static = true;
}


// Appends text to a make name with each letter mapped; names are built this
// way, without a temporary text per part, because every Makefile line
// holds several of them.
void Append_Mapped(std::string& name, std::string_view text, char (*map)(char)) {
  size_t start = name.size();
  name.resize(start + text.size());
  for (size_t i = 0; i < text.size(); i++) name[start + i] = map(text[i]);
}

// Writes a name to the Makefile with each letter mapped, in pieces of a
// fixed buffer; map sees the letters in order.
template <typename Map>
void Emit_Mapped(Namet::Name_Ref n, Map map) {
  std::string_view text = Namet::View_Of(n);
  char piece[256];
  while (!text.empty()) {
    size_t length = std::min(text.size(), sizeof piece);
    for (size_t i = 0; i < length; i++) piece[i] = map(text[i]);
    Makefile_Writer::Append_Text(std::string_view(piece, length));
    text.remove_prefix(length);
  }
}

bool Ends_With(std::string_view text, std::string_view suffix) {
  return !suffix.empty() && text.size() > suffix.size() &&
         text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

void Start_Up_Translation() {
  Static_Text.Text.assign(Static_Text_First_Size, ' ');
  Static_Text.Length = 0;
  Start_Value(C_Ext, Suffix_First_Size);
  Start_Value(Cxx_Ext, Suffix_First_Size);
  Start_Value(Ada_Body, Suffix_First_Size);
  Start_Value(Ada_Spec, Suffix_First_Size);
  Start_Value(Languages, Languages_First_Size);
  Variable_Names.Reset();
  Switches.Reset();
  Source_Files_State = Declaration_State::Not_Declared;
  Source_List_File_State = Declaration_State::Not_Declared;
  Ide_Name = Compiler_Command_Name = Main_Language_Name = Cpp_Name = Namet::Null_Name;
  Name_Indexes.clear();
  Start_Up_Expressions();
  Start_Up_Externals();
}

Namet::Name_Ref Lower_Case_Name(Namet::Name_Ref name) {
  return Osint::Enter_Name(Osint::Latin_1_Lower_Text(Namet::View_Of(name)));
}

// ---------------------------------------------------------------------------
// Writers

void Emit(std::string_view s, bool saved) {
  Makefile_Writer::Append_Text(s);
  if (!saved) return;
  for (std::string_view reserved : Reserved_Make_Names) {
    if (s == reserved) {
      Makefile_Writer::Append_Text(".saved");
      return;
    }
  }
}

void End_Line() { Makefile_Writer::Close_Line(); }

void Emit_Line(std::string_view s) {
  Makefile_Writer::Append_Text(s);
  Makefile_Writer::Close_Line();
}

void Emit_Name(Namet::Name_Ref n) { Makefile_Writer::Append_Text(Namet::View_Of(n)); }

void Emit_Lower_Name(Namet::Name_Ref n) { Emit_Mapped(n, Osint::Latin_1_Lower); }

void Emit_Upper_Name(Namet::Name_Ref n) { Emit_Mapped(n, Osint::Latin_1_Upper); }

// Each word of the name starts upper case, the rest is lower case.
void Emit_Mixed_Name(Namet::Name_Ref n) {
  bool word_start = true;
  Emit_Mapped(n, [&word_start](char c) {
    const char mapped = word_start ? Osint::Latin_1_Upper(c) : Osint::Latin_1_Lower(c);
    word_start = mapped == '_';
    return mapped;
  });
}

void Emit_Number(int32_t value) { Makefile_Writer::Append_Text(std::to_string(value)); }

void Emit_Separator() { Makefile_Writer::Append_Text("/"); }

namespace {

// The make form of a language name: upper case, with C++ as CXX.
void Append_Language_Text(std::string& name, Namet::Name_Ref n) {
  size_t start = name.size();
  Append_Mapped(name, Namet::View_Of(n), Osint::Latin_1_Upper);
  if (std::string_view(name).substr(start) == "C++") name.replace(start, 3, "CXX");
}

std::string Language_Text(Namet::Name_Ref n) {
  std::string upper;
  Append_Language_Text(upper, n);
  return upper;
}

// PROJECT or PROJECT.package
void Append_Scope_Make_Name(std::string& name, Prj::Tree::Node_Ref project, Namet::Name_Ref package) {
  Append_Mapped(name, Namet::View_Of(Prj::Tree::Node_Name(project)), Osint::Latin_1_Upper);
  if (package != Namet::Null_Name) {
    name += '.';
    Append_Mapped(name, Namet::View_Of(package), Osint::Latin_1_Lower);
  }
}

void Append_Variable_Make_Name(std::string& name, Prj::Tree::Node_Ref project,
                               Namet::Name_Ref package, Namet::Name_Ref variable) {
  Append_Scope_Make_Name(name, project, package);
  name += '.';
  Append_Mapped(name, Namet::View_Of(variable), Osint::Latin_1_Upper);
}

void Append_Attribute_Make_Name(std::string& name, Prj::Tree::Node_Ref project,
                                Namet::Name_Ref package, Namet::Name_Ref attribute,
                                Namet::Name_Ref index) {
  Append_Scope_Make_Name(name, project, package);
  name += '.';
  Append_Mapped(name, Namet::View_Of(attribute), Osint::Latin_1_Lower);
  if (index == Namet::Null_Name) return;
  // A file name keeps its letters; any other index names a language.
  name += '.';
  if (attribute == Snames::Name_Switches) {
    name += Namet::View_Of(index);
  } else {
    Append_Language_Text(name, index);
  }
}

// Names written straight to a Makefile are built here; its storage stays
// from name to name, as every Makefile line holds several.
std::string Emitted_Name;

}  // namespace

std::string Text_Or_Empty(Namet::Name_Ref name) {
  return name == Namet::Null_Name ? std::string() : Namet::Text_Of(name);
}

void Emit_Language_Name(Namet::Name_Ref n) { Makefile_Writer::Append_Text(Language_Text(n)); }

std::string Variable_Make_Name(Prj::Tree::Node_Ref project, Namet::Name_Ref package,
                               Namet::Name_Ref variable) {
  std::string name;
  Append_Variable_Make_Name(name, project, package, variable);
  return name;
}

std::string Attribute_Make_Name(Prj::Tree::Node_Ref project, Namet::Name_Ref package,
                                Namet::Name_Ref attribute, Namet::Name_Ref index) {
  std::string name;
  Append_Attribute_Make_Name(name, project, package, attribute, index);
  return name;
}

void Emit_Variable_Name(Prj::Tree::Node_Ref project, Namet::Name_Ref package,
                        Namet::Name_Ref variable) {
  Emitted_Name.clear();
  Append_Variable_Make_Name(Emitted_Name, project, package, variable);
  Emit(Emitted_Name);
}

void Emit_Attribute_Name(Prj::Tree::Node_Ref project, Namet::Name_Ref package,
                         Namet::Name_Ref attribute, Namet::Name_Ref index) {
  Emitted_Name.clear();
  Append_Attribute_Make_Name(Emitted_Name, project, package, attribute, index);
  Emit(Emitted_Name);
}

void Emit_Quoted_Variable(std::string_view make_variable) {
  // Inside single quotes the shell takes every character as it stands but
  // the quote itself, which is closed, escaped and reopened.
  Emit("'$(subst ','\\'',$(");
  Emit(make_variable);
  Emit("))'");
}

// ---------------------------------------------------------------------------
// Values known at generation time

void Reserve_Text(std::string& buffer, size_t needed, size_t first_size) {
  if (needed <= buffer.size()) return;
  size_t capacity = buffer.empty() ? first_size : buffer.size();
  if (capacity == 0) capacity = 1;
  while (capacity < needed) capacity *= 2;
  buffer.resize(capacity, ' ');
}

void Append_Static_Text(std::string_view s) {
  size_t length = size_t(Static_Text.Length);
  Reserve_Text(Static_Text.Text, length + s.size(), Static_Text_First_Size);
  s.copy(Static_Text.Text.data() + length, s.size());
  Static_Text.Length += int32_t(s.size());
}

void Append_Static_Name(Namet::Name_Ref n) { Append_Static_Text(Namet::View_Of(n)); }

void Reset_Static_Values() {
  for (Static_Value* value : {&C_Ext, &Cxx_Ext, &Ada_Body, &Ada_Spec, &Languages}) {
    value->Length = 0;
    value->Is_Static = true;
  }
}

std::string Static_Value_Or_Default(const Static_Value& value, std::string_view default_text) {
  if (!value.Is_Static) return std::string();
  if (value.Length == 0) return std::string(default_text);
  return std::string(value.View());
}

Source_Kind Classify_Source(Namet::Name_Ref file) {
  std::string c = Static_Value_Or_Default(C_Ext, Default_C_Ext);
  std::string cxx = Static_Value_Or_Default(Cxx_Ext, Default_Cxx_Ext);
  std::string text = Text_Or_Empty(file);
  if (Ends_With(text, c)) return Source_Kind::C;
  if (Ends_With(text, cxx)) return Source_Kind::CXX;
  // An Ada spec counts as a body: both take the same switches.
  if (Ends_With(text, Static_Value_Or_Default(Ada_Body, Default_Ada_Body))) {
    return Source_Kind::ADA_BODY;
  }
  if (Ends_With(text, Static_Value_Or_Default(Ada_Spec, Default_Ada_Spec))) {
    return Source_Kind::ADA_BODY;
  }
  return !c.empty() && !cxx.empty() ? Source_Kind::NONE : Source_Kind::UNKNOWN;
}

// ---------------------------------------------------------------------------
// Name tables

namespace {

// The table's index, brought up to its last entry.
Name_Index& Index_Of(const Table<Namet::Name_Ref>& table) {
  std::vector<Name_Index>& indexes = Name_Indexes;
  auto found = std::find_if(indexes.begin(), indexes.end(),
                            [&](const Name_Index& index) { return index.Indexed_Table == &table; });
  if (found == indexes.end()) {
    indexes.push_back(Name_Index{&table, table.First() - 1, {}});
    found = indexes.end() - 1;
  }
  Name_Index& index = *found;
  if (table.Last() < index.Indexed_Last) {
    index.Names.clear();
    index.Indexed_Last = table.First() - 1;
  }
  for (int32_t i = index.Indexed_Last + 1; i <= table.Last(); i++) {
    index.Names.insert(table[i]);
  }
  index.Indexed_Last = table.Last();
  return index;
}

}  // namespace

bool Holds_Name(const Table<Namet::Name_Ref>& table, Namet::Name_Ref name) {
  return Index_Of(table).Names.count(name) != 0;
}

void Add_Name_Once(Table<Namet::Name_Ref>& table, Namet::Name_Ref name) {
  if (Holds_Name(table, name)) return;
  table.Add_Item(name);
  Index_Of(table);
}

}  // namespace Bld
