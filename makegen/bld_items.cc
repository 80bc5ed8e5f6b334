// Translation of declarative items: packages, variables, attributes and case
// constructions, and the fixed make variables that the attributes of use to
// the build set.
#include <string>
#include <vector>

#include "bld.h"
#include "bld_internal.h"
#include "makefile_writer.h"
#include "namet.h"
#include "osint.h"
#include "prj_tree.h"
#include "snames.h"

namespace Bld {

namespace PT = Prj::Tree;
using Makefile_Writer::Line_Position;

// Yields Empty_Node when the declaration has no expression, as for a clause copying a whole array
// from another project, so callers need not test for that case first.
PT::Node_Ref Declaration_First_Term(PT::Node_Ref declaration) {
  PT::Node_Ref expression = PT::Declaration_Expression(declaration);
  return expression == PT::Empty_Node ? PT::Empty_Node : PT::Expression_First_Term(expression);
}

// Follows a package that renames one of another project to the declaration that actually holds
// items. Each step searches the items of the renamed project for a package declaration with the
// starting package's name, and Source_Project ends as the project of the last renaming followed.
// When a step finds no such package, contents is returned at once with First_Item as constructed.
// First_Item is Empty_Node only when the bound is reached on a package that still renames.
Package_Contents Contents_Of_Package(PT::Node_Ref package_declaration) {
  Package_Contents contents;
  PT::Node_Ref package = package_declaration;
  Namet::Name_Ref name = PT::Node_Name(package_declaration);
  // A renamed package may rename another in turn; a tree the parser
  // accepted has no cycle, the bound guards against one all the same.
  for (int depth = 0; depth < 100 && PT::Package_Renamed_Project(package) != PT::Empty_Node;
       depth++) {
    contents.Source_Project = PT::Package_Renamed_Project(package);
    PT::Node_Ref found = PT::Empty_Node;
    // The search stops at the first package declaration of that name.
    for (PT::Node_Ref item = PT::First_Item(PT::Project_Declaration_Node(contents.Source_Project));
         item != PT::Empty_Node && found == PT::Empty_Node; item = PT::Item_Next(item)) {
      PT::Node_Ref declaration = PT::Item_Declaration(item);
      if (declaration != PT::Empty_Node &&
          PT::Tree_Kind(declaration) == PT::N_PACKAGE_DECLARATION &&
          PT::Node_Name(declaration) == name) {
        found = declaration;
      }
    }
    if (found == PT::Empty_Node) return contents;
    package = found;
  }
  contents.First_Item = PT::Package_Renamed_Project(package) == PT::Empty_Node
                            ? PT::First_Item(package)
                            : PT::Empty_Node;
  return contents;
}

namespace {

// What the translation of one attribute declaration works with.
struct Attribute_Clause {
  PT::Node_Ref Project;
  Namet::Name_Ref Package;
  // True when the declaration lies inside a case construction, whether directly or through the
  // caller's in_case.
  bool In_Case;
  Namet::Name_Ref Attribute;
  Namet::Name_Ref Index;        // as written; Null_Name when none
  Namet::Name_Ref Lower_Index;  // lower-cased; Null_Name when none
  // Built by Attribute_Make_Name from project, package, attribute and the index as written, for
  // example DEMO.object_dir or DEMO.compiler.default_switches.C.
  std::string Make_Name;        // the attribute's make name
  std::string Base_Dir;         // PROJECT.base_dir
};

// ---------------------------------------------------------------------------
// The extra lines of the attributes of use

// The value in lower case: literally when it is known now, else lower-cased
// by vdxcmd when make reads it.
void Emit_Lower_Value(const Attribute_Clause& clause) {
  // Last_Value_Status and Static_Text describe the expression written last, so this must run after
  // Write_Expression has written this attribute's own value; a static list "Ada", "C" is written
  // here as " ada c".
  if (Last_Value_Status == Value_Status::STATIC_STRING) {
    Emit(Osint::Latin_1_Lower_Text(Static_Text.View()));
    return;
  }
  // Otherwise the lower-casing is left to make time, on the quoted value of the attribute's own
  // make variable.
  Emit("$(shell vdxcmd to_lower ");
  Emit_Quoted_Variable(clause.Make_Name);
  Emit(")");
}

// "$(strip $(shell vdxcmd to_absolute 'BASE' 'VALUE'))"
void Emit_Absolute_Value(const Attribute_Clause& clause) {
  // Both operands go through Emit_Quoted_Variable, the base directory first and the attribute's
  // value second; make's strip trims the whitespace around the shell output.
  Emit("$(strip $(shell vdxcmd to_absolute ");
  Emit_Quoted_Variable(clause.Base_Dir);
  Emit(" ");
  Emit_Quoted_Variable(clause.Make_Name);
  Emit_Line("))");
}

// Each directory of the list is an operand of its own.
void Emit_Source_Dirs(const Attribute_Clause& clause, std::string_view project_name) {
  Emit(project_name);
  Emit(".src_dirs:=$(shell vdxcmd extend ");
  Emit_Quoted_Variable(clause.Base_Dir);
  // make's foreach quotes each word of the value separately, so a list of N directories gives N
  // quoted operands after the base directory.
  Emit(" $(foreach operand,$(");
  Emit(clause.Make_Name);
  Emit("),");
  Emit_Quoted_Variable("operand");
  Emit_Line("))");
}

// Writes "VARIABLE:=$(MAKE_NAME)", so the fixed variable takes whatever value the attribute's own
// variable has.
void Emit_Assignment_Of_Value(std::string_view variable, const Attribute_Clause& clause) {
  Emit(variable);
  Emit(":=$(");
  Emit(clause.Make_Name);
  Emit_Line(")");
}

// Languages stays static only while every declaration is a literal list equal to the first,
// compared in lower case; once cleared it stays cleared, as the early return below shows.
void Record_Languages() {
  if (Last_Value_Status != Value_Status::STATIC_STRING) {
    Languages.Is_Static = false;
    return;
  }
  if (!Languages.Is_Static) return;
  // Static_Text is overwritten in place with its lower-cased form, so later readers of Static_Text
  // see lower case.
  std::string lower = Osint::Latin_1_Lower_Text(Static_Text.View());
  lower.copy(Static_Text.Text.data(), lower.size());
  if (Languages.Length == 0) {
    // The stored text is framed by one space on each side: a static list ("Ada", "C++") arrives as
    // " Ada C++" and is stored as "  ada c++ ".
    std::string text = " " + lower + " ";
    Reserve_Text(Languages.Text, text.size(), text.size());
    text.copy(Languages.Text.data(), text.size());
    Languages.Length = int32_t(text.size());
  } else {
    std::string_view stored = Languages.View();
    // A later declaration is compared with the stored text less its two framing characters; any
    // difference clears Is_Static.
    Languages.Is_Static = stored.size() >= 2 && stored.substr(1, stored.size() - 2) == lower;
  }
}

// A suffix stays known while every declaration gives the same literal.
void Record_Suffix(Static_Value& record) {
  if (Last_Value_Status != Value_Status::STATIC_STRING) {
    record.Is_Static = false;
    return;
  }
  if (!record.Is_Static) return;
  // Length 0 means nothing is recorded yet, so an empty literal stores nothing and the next
  // literal is taken as the first.
  if (record.Length == 0) {
    std::string_view text = Static_Text.View();
    Reserve_Text(record.Text, text.size(), text.size());
    text.copy(record.Text.data(), text.size());
    record.Length = int32_t(text.size());
  } else {
    record.Is_Static = record.View() == Static_Text.View();
  }
}

// Outside a case construction the list is declared always and no state line is written. Inside
// one, the state becomes Declared_In_Case only from Not_Declared, and each such declaration writes
// its own state line unless the list is already declared always.
void Record_Source_Files(bool in_case) {
  if (!in_case) {
    Source_Files_State = Declaration_State::Declared_Always;
    return;
  }
  if (Source_Files_State == Declaration_State::Not_Declared) {
    Source_Files_State = Declaration_State::Declared_In_Case;
  }
  if (Source_Files_State != Declaration_State::Declared_Always) {
    Emit_Line("src_files.specified:=TRUE");
  }
}

// Works like Record_Source_Files, except that the state line is also left out once Source_Files is
// declared always; a list file in a case after a plain Source_Files therefore writes no line.
void Record_Source_List_File(bool in_case) {
  if (!in_case) {
    Source_List_File_State = Declaration_State::Declared_Always;
    return;
  }
  if (Source_List_File_State == Declaration_State::Not_Declared) {
    Source_List_File_State = Declaration_State::Declared_In_Case;
  }
  if (Source_Files_State != Declaration_State::Declared_Always &&
      Source_List_File_State != Declaration_State::Declared_Always) {
    Emit_Line("src_list_file.specified:=TRUE");
  }
}

// Project-level attributes; false for one of no use.
bool Write_Project_Attribute(const Attribute_Clause& clause, std::string_view project_name) {
  // Each branch writes the fixed variable's line right after the attribute's own assignment;
  // returning false makes Translate_Attribute drop those lines.
  Namet::Name_Ref a = clause.Attribute;
  if (a == Snames::Name_Languages) {
    Emit("LANGUAGES:=");
    Emit_Lower_Value(clause);
    End_Line();
    // Must follow Emit_Lower_Value, which reads Static_Text before Record_Languages lower-cases it
    // in place.
    Record_Languages();
  } else if (a == Snames::Name_Source_Dirs) {
    Emit_Source_Dirs(clause, project_name);
  } else if (a == Snames::Name_Source_Files) {
    // project_name is already upper-cased by the caller, giving for example DEMO.src_files.
    Emit_Assignment_Of_Value(std::string(project_name) + ".src_files", clause);
    Record_Source_Files(clause.In_Case);
  } else if (a == Snames::Name_Source_List_File) {
    Emit("src.list_file:=");
    Emit_Absolute_Value(clause);
    Record_Source_List_File(clause.In_Case);
  } else if (a == Snames::Name_Object_Dir) {
    Emit(project_name);
    Emit(".obj_dir:=");
    Emit_Absolute_Value(clause);
  } else if (a == Snames::Name_Exec_Dir) {
    Emit("EXEC_DIR:=");
    Emit_Absolute_Value(clause);
  } else if (a == Snames::Name_Main) {
    Emit_Assignment_Of_Value("ADA_MAINS", clause);
  } else if (a == Main_Language_Name) {
    Emit("MAIN:=");
    Emit_Lower_Value(clause);
    End_Line();
  } else {
    return false;
  }
  return true;
}

bool Write_Compiler_Attribute(const Attribute_Clause& clause) {
  // Switches only enter their index, once, into the Switches list; the attribute's own lines are
  // kept without a fixed variable.
  if (clause.Attribute == Snames::Name_Switches) {
    Add_Name_Once(Switches, clause.Index);
  } else if (clause.Attribute != Snames::Name_Default_Switches) {
    return false;
  } else if (clause.Lower_Index == Snames::Name_C) {
    Emit_Assignment_Of_Value("CFLAGS", clause);
  } else {
    Emit_Assignment_Of_Value("CXXFLAGS", clause);
  }
  return true;
}

bool Write_Ide_Attribute(const Attribute_Clause& clause) {
  if (clause.Attribute != Compiler_Command_Name) return false;
  if (clause.Lower_Index == Snames::Name_Ada) {
    Emit_Assignment_Of_Value("KEVAMAKE", clause);
  } else if (clause.Lower_Index == Snames::Name_C) {
    Emit_Assignment_Of_Value("CC", clause);
  } else if (clause.Lower_Index == Cpp_Name) {
    Emit_Assignment_Of_Value("CXX", clause);
  }
  // Any other index, such as Fortran, still returns true, so the attribute's lines stay without a
  // fixed variable.
  return true;
}

bool Write_Naming_Attribute(const Attribute_Clause& clause) {
  struct Suffix_Row {
    Namet::Name_Ref attribute, language;
    std::string_view variable;
    Static_Value* record;
  };
  // Each row ties an attribute and a lower-cased language to its fixed variable and to the static
  // record it feeds. A suffix attribute matching no row keeps its lines with neither.
  const Suffix_Row rows[] = {
      {Snames::Name_Body_Suffix, Snames::Name_C, "C_EXT", &C_Ext},
      {Snames::Name_Body_Suffix, Cpp_Name, "CXX_EXT", &Cxx_Ext},
      {Snames::Name_Body_Suffix, Snames::Name_Ada, "ADA_BODY", &Ada_Body},
      {Snames::Name_Spec_Suffix, Snames::Name_Ada, "ADA_SPEC", &Ada_Spec},
  };
  if (clause.Attribute != Snames::Name_Body_Suffix &&
      clause.Attribute != Snames::Name_Spec_Suffix) {
    return false;
  }
  for (const Suffix_Row& row : rows) {
    if (row.attribute == clause.Attribute && row.language == clause.Lower_Index) {
      Emit_Assignment_Of_Value(row.variable, clause);
      Record_Suffix(*row.record);
    }
  }
  return true;
}

// Whether the attribute is of use to the build: false makes its lines go.
bool Write_Attribute_Of_Use(const Attribute_Clause& clause) {
  // Checked before dispatch, whatever the package: Default_Switches for a language other than C or
  // C++ is dropped.
  if (clause.Attribute == Snames::Name_Default_Switches && clause.Lower_Index != Snames::Name_C &&
      clause.Lower_Index != Cpp_Name) {
    return false;
  }
  // Record_Permission has just set Current_Switches_Kind from this clause's index, so Switches for
  // a classified source that is neither C nor C++ are refused before Write_Compiler_Attribute
  // could list them.
  if (clause.Attribute == Snames::Name_Switches && Current_Switches_Kind != Source_Kind::UNKNOWN &&
      Current_Switches_Kind != Source_Kind::C && Current_Switches_Kind != Source_Kind::CXX) {
    return false;
  }
  std::string project_name = Osint::Latin_1_Upper_Text(Namet::View_Of(PT::Node_Name(clause.Project)));
  // A Null_Name package marks a project-level attribute; any package other than the three below
  // keeps nothing.
  if (clause.Package == Namet::Null_Name) return Write_Project_Attribute(clause, project_name);
  if (clause.Package == Snames::Name_Compiler) return Write_Compiler_Attribute(clause);
  if (clause.Package == Ide_Name) return Write_Ide_Attribute(clause);
  if (clause.Package == Snames::Name_Naming) return Write_Naming_Attribute(clause);
  return false;
}

void Record_Permission(const Attribute_Clause& clause) {
  // Records the attribute being declared for later checks of references, whether or not its lines
  // are kept; a whole-array copy sets Default_Switches_Index to its Null_Name index.
  if (clause.Attribute == Snames::Name_Default_Switches) {
    Default_Switches_Package = clause.Package;
    Default_Switches_Index = clause.Index;
  } else if (clause.Attribute == Snames::Name_Switches) {
    Switches_Package = clause.Package;
    Current_Switches_Kind = Classify_Source(clause.Index);
  } else {
    In_Attribute_Declaration = true;
    Declared_Attribute_Package = clause.Package;
    Declared_Attribute_Name = clause.Attribute;
  }
}

// ---------------------------------------------------------------------------
// Items

void Translate_Attribute(PT::Node_Ref project, Namet::Name_Ref package, bool in_case,
                         PT::Node_Ref declaration) {
  // Lower_Index and the two names are filled in below, because Make_Name needs the index.
  Attribute_Clause clause{project,
                          package,
                          in_case,
                          PT::Node_Name(declaration),
                          PT::Attribute_Index(declaration),
                          Namet::Null_Name,
                          "",
                          ""};
  if (clause.Index != Namet::Null_Name) clause.Lower_Index = Lower_Case_Name(clause.Index);
  clause.Make_Name = Attribute_Make_Name(project, package, clause.Attribute, clause.Index);
  // Uses the same upper-cased project name as Write_Attribute_Of_Use, for example DEMO.base_dir.
  clause.Base_Dir = Osint::Latin_1_Upper_Text(Namet::View_Of(PT::Node_Name(project))) + ".base_dir";
  // Runs before the return below, so a whole-array copy still counts as a declaration.
  Record_Permission(clause);
  // A clause that copies a whole array from another project has no value of
  // its own to write.
  if (PT::Declaration_Expression(declaration) == PT::Empty_Node) return;

  // Everything from here on, the comment line included, is removed when the attribute proves of no
  // use.
  Line_Position start = Makefile_Writer::Current_Position();
  Emit("# for ");
  Emit_Mixed_Name(clause.Attribute);
  // The index is shown as written, not lower-cased.
  if (clause.Index != Namet::Null_Name) {
    Emit(" (\"");
    Emit_Name(clause.Index);
    Emit("\")");
  }
  Emit_Line(" use ...");
  Emit(clause.Make_Name);
  Emit(":=");
  Write_Expression(project, Declaration_First_Term(declaration), PT::Node_Value_Kind(declaration),
                   in_case, true);
  End_Line();
  // Dropping from start leaves the output exactly as it was before this declaration.
  if (!Write_Attribute_Of_Use(clause)) Makefile_Writer::Drop_Lines_From(start);
}

void Translate_Variable(PT::Node_Ref project, Namet::Name_Ref package, bool in_case,
                        PT::Node_Ref declaration) {
  Namet::Name_Ref name = PT::Node_Name(declaration);
  Emit("# ");
  Emit_Mixed_Name(name);
  Emit_Line(" := ...");
  Emit_Variable_Name(project, package, name);
  Emit(":=");
  Write_Expression(project, Declaration_First_Term(declaration), PT::Node_Value_Kind(declaration),
                   in_case, false);
  End_Line();
  // Entered after its value is written: a reference to the same name in its
  // own first declaration is still to the project's variable.
  if (package != Namet::Null_Name) Add_Name_Once(Variable_Names, name);
}

void Translate_Package(PT::Node_Ref project, PT::Node_Ref declaration) {
  Namet::Name_Ref name = PT::Node_Name(declaration);
  Package_Contents contents = Contents_Of_Package(declaration);
  Line_Position start = Makefile_Writer::Current_Position();
  // The blank line before the header belongs to the package and is dropped along with it.
  End_Line();
  Emit("# package ");
  Emit_Mixed_Name(name);
  Emit_Line(" is ...");
  Line_Position items = Makefile_Writer::Current_Position();
  PT::Node_Ref saved_renamed = Renamed_Items_Project;
  // While the items reached through a renaming are translated, Renamed_Items_Project names the
  // project they were found in; the outer value is restored afterwards.
  if (contents.Source_Project != PT::Empty_Node) Renamed_Items_Project = contents.Source_Project;
  // The items of a package start outside any case construction, so in_case is false.
  Translate_Items(project, name, false, contents.First_Item);
  Renamed_Items_Project = saved_renamed;
  // Package variables are forgotten at the end of each package, so a later package's reference to
  // the same name resolves to the project's variable.
  Variable_Names.Reset();
  // When no item wrote a line, the whole package, blank line and header included, is removed.
  if (Makefile_Writer::Current_Position() == items) {
    Makefile_Writer::Drop_Lines_From(start);
    return;
  }
  Emit("# end ");
  Emit_Mixed_Name(name);
  Emit_Line(";");
  End_Line();
}

void Translate_Declaration(PT::Node_Ref project, Namet::Name_Ref package, bool in_case,
                           PT::Node_Ref declaration) {
  switch (PT::Tree_Kind(declaration)) {
    case PT::N_PACKAGE_DECLARATION:
      Translate_Package(project, declaration);
      break;
    case PT::N_VARIABLE_DECLARATION:
    case PT::N_TYPED_VARIABLE_DECLARATION:
      Translate_Variable(project, package, in_case, declaration);
      break;
    case PT::N_ATTRIBUTE_DECLARATION:
      Translate_Attribute(project, package, in_case, declaration);
      break;
    // Other kinds of declaration, such as type declarations, write nothing.
    default:
      break;
  }
}

// Opens the case construction of the item.
void Open_Case(std::vector<Case_Writing>& cases, PT::Node_Ref project, Namet::Name_Ref package,
               PT::Node_Ref item) {
  // Reference_Scope gives the project and package the case variable belongs to; they are passed,
  // with its name, to Begin_Case_Block.
  const PT::Node_Ref variable = PT::Case_Variable(PT::Item_Declaration(item));
  const Make_Scope scope = Reference_Scope(project, variable);
  // The vector holds one entry per open construction, with the innermost last.
  Case_Writing& writing = cases.emplace_back();
  writing.Item = item;
  Begin_Case_Block(writing, project, package, scope.Project, scope.Package,
                   PT::Node_Name(variable));
}

// The item to translate once the innermost open construction is opened or
// its alternative's items are done: the first item of its next alternative
// that has any, else, the construction closed, the item after it; 0 once
// the outermost construction is closed and no item follows it.
PT::Node_Ref Next_Item(std::vector<Case_Writing>& cases) {
  for (;;) {
    PT::Node_Ref first_item = PT::Empty_Node;
    // An alternative with no items is ended at once and the next one is tried.
    while (Begin_Alternative(cases.back(), first_item)) {
      if (first_item != PT::Empty_Node) return first_item;
      End_Alternative(cases.back());
    }
    // With no alternative left, the construction is closed. Its Item is read before pop_back
    // destroys the entry.
    End_Case_Block(cases.back());
    const PT::Node_Ref after = PT::Item_Next(cases.back().Item);
    cases.pop_back();
    // If the closed construction was the last item of an enclosing alternative, that alternative
    // ends too, and the loop continues with the enclosing construction's next alternative.
    if (after != PT::Empty_Node || cases.empty()) return after;
    End_Alternative(cases.back());
  }
}

}  // namespace

// Case constructions nested in alternatives are walked from a list of their
// own, not by recursion: their depth follows the input.
void Translate_Items(PT::Node_Ref project, Namet::Name_Ref package, bool in_case,
                     PT::Node_Ref first_item) {
  // Items_Package is saved and restored because Translate_Package calls back into this function
  // for a package's items.
  Namet::Name_Ref saved_package = Items_Package;
  Items_Package = package;
  std::vector<Case_Writing> cases;
  PT::Node_Ref item = first_item;
  while (item != PT::Empty_Node) {
    // Cleared before each item, so a value Record_Permission set for the previous attribute does
    // not carry over.
    In_Attribute_Declaration = false;
    PT::Node_Ref declaration = PT::Item_Declaration(item);
    if (declaration != PT::Empty_Node && PT::Tree_Kind(declaration) == PT::N_CASE_CONSTRUCTION) {
      Open_Case(cases, project, package, item);
      item = Next_Item(cases);
      continue;
    }
    if (declaration != PT::Empty_Node) {
      // A declaration inside any open construction counts as being in a case.
      Translate_Declaration(project, package, in_case || !cases.empty(), declaration);
    }
    item = PT::Item_Next(item);
    // The end of an alternative's item list ends that alternative and continues through Next_Item;
    // at the top level the loop simply ends.
    if (item == PT::Empty_Node && !cases.empty()) {
      End_Alternative(cases.back());
      item = Next_Item(cases);
    }
  }
  Items_Package = saved_package;
}

}  // namespace Bld
