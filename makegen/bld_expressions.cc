// Translation of expressions into make text, with the check of the attribute
// references they hold, and of case constructions into ifeq blocks.
#include <string>
#include <vector>

#include "bld.h"
#include "bld_internal.h"
#include "err_vars.h"
#include "errutil.h"
#include "makefile_writer.h"
#include "namet.h"
#include "osint.h"
#include "prj_tree.h"
#include "snames.h"
#include "types.h"

namespace Bld {

namespace PT = Prj::Tree;
using Makefile_Writer::Line_Position;

Value_Status Last_Value_Status = Value_Status::UNDECIDED;

Namet::Name_Ref Default_Switches_Package = Namet::Null_Name;
Namet::Name_Ref Default_Switches_Index = Namet::Null_Name;
Namet::Name_Ref Switches_Package = Namet::Null_Name;
Source_Kind Current_Switches_Kind = Source_Kind::UNKNOWN;
bool In_Attribute_Declaration = false;
Namet::Name_Ref Declared_Attribute_Package = Namet::Null_Name;
Namet::Name_Ref Declared_Attribute_Name = Namet::Null_Name;

int32_t Last_Case_Number = 0;

Namet::Name_Ref Items_Package = Namet::Null_Name;
PT::Node_Ref Renamed_Items_Project = PT::Empty_Node;

void Start_Up_Expressions() {
  Last_Value_Status = Value_Status::UNDECIDED;
  Default_Switches_Package = Default_Switches_Index = Switches_Package = Namet::Null_Name;
  Current_Switches_Kind = Source_Kind::UNKNOWN;
  In_Attribute_Declaration = false;
  Declared_Attribute_Package = Declared_Attribute_Name = Namet::Null_Name;
  Last_Case_Number = 0;
  Items_Package = Namet::Null_Name;
  Renamed_Items_Project = PT::Empty_Node;
}

bool Same_Name_Ignoring_Case(Namet::Name_Ref left, Namet::Name_Ref right) {
  if (left == right) return true;
  return Osint::Latin_1_Lower_Text(Text_Or_Empty(left)) == Osint::Latin_1_Lower_Text(Text_Or_Empty(right));
}

Make_Scope Reference_Scope(PT::Node_Ref project, PT::Node_Ref reference) {
  PT::Node_Ref package_node = PT::Reference_Package(reference);
  Make_Scope scope{PT::Referenced_Project(reference),
                   package_node == PT::Empty_Node ? Namet::Null_Name : PT::Node_Name(package_node)};
  if (scope.Project != PT::Empty_Node) return scope;
  bool is_variable = PT::Tree_Kind(reference) == PT::N_VARIABLE_REFERENCE;
  if (is_variable && scope.Package == Namet::Null_Name && Items_Package != Namet::Null_Name &&
      Holds_Name(Variable_Names, PT::Node_Name(reference))) {
    // The parser found the package's own variable first.
    return Make_Scope{project, Items_Package};
  }
  // The items of a renamed package are written as this project's package;
  // whatever else they name belongs to the project they were written in.
  bool outside_renamed_package =
      scope.Package == Namet::Null_Name || scope.Package != Items_Package;
  scope.Project = Renamed_Items_Project != PT::Empty_Node && outside_renamed_package
                      ? Renamed_Items_Project
                      : project;
  return scope;
}

// ---------------------------------------------------------------------------
// Expressions

namespace {

bool Still_Static() {
  return Last_Value_Status == Value_Status::UNDECIDED ||
         Last_Value_Status == Value_Status::STATIC_STRING;
}

void Report_Reference(std::string_view text, Namet::Name_Ref name_1, Namet::Name_Ref name_2,
                      PT::Node_Ref reference) {
  Err_Vars::Insert_Name_1 = name_1;
  Err_Vars::Insert_Name_2 = name_2;
  Errutil::Report_Error(text, PT::Node_Location(reference));
}

// An attribute may be referred to only in a declaration of itself; the
// switches attributes in one of the same package for the same language, or
// the same kind of source file.
void Check_Attribute_Reference(PT::Node_Ref reference) {
  PT::Node_Ref package_node = PT::Reference_Package(reference);
  Namet::Name_Ref package =
      package_node == PT::Empty_Node ? Namet::Null_Name : PT::Node_Name(package_node);
  Namet::Name_Ref name = PT::Node_Name(reference);
  Namet::Name_Ref index = PT::Attribute_Index(reference);
  if (name == Snames::Name_Default_Switches) {
    if (package != Default_Switches_Package ||
        !Same_Name_Ignoring_Case(Default_Switches_Index, index)) {
      Report_Reference("reference to `%''Default_Switches` not allowed here", package,
                       Namet::Null_Name, reference);
    }
  } else if (name == Snames::Name_Switches) {
    if (package != Switches_Package || Classify_Source(index) != Current_Switches_Kind) {
      Report_Reference("reference to `%''Switches` not allowed here", package, Namet::Null_Name,
                       reference);
    }
  } else if (!In_Attribute_Declaration || Declared_Attribute_Package != package ||
             Declared_Attribute_Name != name) {
    if (package == Namet::Null_Name) {
      Report_Reference("reference to % not allowed here", name, Namet::Null_Name, reference);
    } else {
      Report_Reference("reference to `%''%` not allowed here", package, name, reference);
    }
  }
}

void Write_Literal(PT::Node_Ref literal, Prj::Value_Kind kind) {
  Namet::Name_Ref text = PT::Node_String_Value(literal);
  if (kind == Prj::Value_Kind::LIST) Emit(" ");
  if (Still_Static()) {
    Last_Value_Status = Value_Status::STATIC_STRING;
    if (kind == Prj::Value_Kind::LIST) Append_Static_Text(" ");
    Append_Static_Name(text);
  }
  Emit_Name(text);
}

void Write_List(PT::Node_Ref project, PT::Node_Ref list, Prj::Value_Kind kind, bool in_case) {
  if (kind == Prj::Value_Kind::LIST) {
    Emit(" ");
    if (Still_Static()) Append_Static_Text(" ");
  }
  bool first = true;
  for (PT::Node_Ref member = PT::List_First_Expression(list); member != PT::Empty_Node;
       member = PT::Expression_Next(member)) {
    if (!first) {
      Emit(" ");
      Append_Static_Text(" ");
    }
    first = false;
    Write_Expression(project, PT::Expression_First_Term(member), Prj::Value_Kind::SINGLE, in_case,
                     false);
  }
}

void Write_Reference(PT::Node_Ref project, PT::Node_Ref reference, Prj::Value_Kind kind) {
  Last_Value_Status = Value_Status::OTHER;
  Make_Scope scope = Reference_Scope(project, reference);
  Namet::Name_Ref name = PT::Node_Name(reference);
  if (kind == Prj::Value_Kind::LIST) Emit(" ");
  Emit("$(");
  if (PT::Tree_Kind(reference) == PT::N_VARIABLE_REFERENCE) {
    Emit_Variable_Name(scope.Project, scope.Package, name);
  } else {
    Check_Attribute_Reference(reference);
    Emit_Attribute_Name(scope.Project, scope.Package, name, PT::Attribute_Index(reference));
  }
  Emit(")");
}

void Write_External_Value(PT::Node_Ref project, PT::Node_Ref external, Prj::Value_Kind kind) {
  Last_Value_Status = Value_Status::OTHER;
  if (kind == Prj::Value_Kind::LIST) Emit(" ");
  Emit("$(");
  Emit_Upper_Name(PT::Node_Name(project));
  Emit(".external.");
  Emit_Number(External_Number(external));
  Emit(")");
}

}  // namespace

void Write_Expression(PT::Node_Ref project, PT::Node_Ref first_term, Prj::Value_Kind kind,
                      bool in_case, bool reset) {
  if (in_case) {
    Last_Value_Status = Value_Status::OTHER;
  } else if (reset) {
    Last_Value_Status = Value_Status::UNDECIDED;
    Static_Text.Length = 0;
  }
  for (PT::Node_Ref term = first_term; term != PT::Empty_Node; term = PT::Term_Next(term)) {
    PT::Node_Ref operand = PT::Term_Operand(term);
    PT::Tree_Node_Kind operand_kind =
        operand == PT::Empty_Node ? PT::N_TERM : PT::Tree_Kind(operand);
    switch (operand_kind) {
      case PT::N_LITERAL_STRING:
        Write_Literal(operand, kind);
        break;
      case PT::N_LITERAL_STRING_LIST:
        Write_List(project, operand, kind, in_case);
        break;
      case PT::N_VARIABLE_REFERENCE:
      case PT::N_ATTRIBUTE_REFERENCE:
        Write_Reference(project, operand, kind);
        break;
      case PT::N_EXTERNAL_VALUE:
        Write_External_Value(project, operand, kind);
        break;
      default:
        Types::Raise_Internal_Error("illegal node kind in an expression");
    }
  }
}

// ---------------------------------------------------------------------------
// Case constructions

namespace {

// The selector variable: set by each label of an alternative with several,
// then tested once. Its number is the last case construction's at the time
// of writing; the prefix is the project whose Makefile holds it, so no other
// Makefile can set the same variable.
void Write_Case_Selector_Name(const Case_Block& block) {
  Emit(block.Selector_Prefix);
  Emit_Number(Last_Case_Number);
}

// The characters that make reads as the syntax of "ifeq (a,b)" wherever
// they stand, and the make variables, named after the selector, that a
// label holding them refers to instead.
struct Label_Character {
  char Character;
  std::string_view Variable;
};
constexpr Label_Character Label_Characters[] = {
    {'(', "open_paren"}, {')', "close_paren"}, {',', "comma"}};

const Label_Character* Label_Character_Of(char c) {
  for (const Label_Character& special : Label_Characters) {
    if (special.Character == c) return &special;
  }
  return nullptr;
}

std::string Label_Variable(const Case_Block& block, const Label_Character& special) {
  return block.Selector_Prefix + std::string(special.Variable);
}

// Make splits a test line at its text as written and expands references
// only afterwards, so each parenthesis or comma of a label is written as a
// reference to a variable that holds it, defined on a line of its own
// before the test. Any other label stands as written.
void Write_Label_Variables(const Case_Block& block, std::string_view label) {
  for (const Label_Character& special : Label_Characters) {
    if (label.find(special.Character) == std::string_view::npos) continue;
    Emit(Label_Variable(block, special));
    Emit(":=");
    Emit(std::string_view(&special.Character, 1));
    End_Line();
  }
}

std::string Label_Text(const Case_Block& block, std::string_view label) {
  std::string text;
  for (char c : label) {
    const Label_Character* special = Label_Character_Of(c);
    text += special == nullptr ? std::string(1, c) : "$(" + Label_Variable(block, *special) + ")";
  }
  return text;
}

void Write_Label_Test(const Case_Block& block, PT::Node_Ref label) {
  std::string text = Namet::Text_Of(PT::Node_String_Value(label));
  Write_Label_Variables(block, text);
  Emit("ifeq ($(");
  Emit(block.Variable);
  Emit("),");
  Emit(Label_Text(block, text));
  Emit_Line(")");
}

void Write_Alternative_Head(const Case_Block& block, PT::Node_Ref first_label, int32_t number) {
  bool several = PT::Literal_Next(first_label) != PT::Empty_Node;
  Emit("# when \"");
  Emit_Name(PT::Node_String_Value(first_label));
  Emit("\"");
  if (several) Emit(" | ...");
  Emit_Line(" => ...");
  Write_Label_Test(block, first_label);
  if (!several) return;
  for (PT::Node_Ref label = first_label;;) {
    Write_Case_Selector_Name(block);
    Emit(":=");
    Emit_Number(number);
    End_Line();
    Emit_Line("endif");
    label = PT::Literal_Next(label);
    if (label == PT::Empty_Node) break;
    Write_Label_Test(block, label);
  }
  Emit("ifeq ($(");
  Write_Case_Selector_Name(block);
  Emit("),");
  Emit_Number(number);
  Emit_Line(")");
}

// Each kept alternative opens an ifeq that its own endif closes after the
// following alternatives, which stand in its else part. An alternative whose
// body is empty is kept while a later one writes lines, so that the later
// ones do not also apply to its labels.
void Close_Alternative(const Open_Alternative& alternative) {
  if (alternative.Has_Else && Makefile_Writer::Current_Position() == alternative.After_Else) {
    Makefile_Writer::Drop_Lines_From(alternative.Else_Line);
  }
  if (Makefile_Writer::Current_Position() == alternative.Body) {
    Makefile_Writer::Drop_Lines_From(alternative.Head);
  } else {
    Emit_Line("endif");
  }
}

}  // namespace

void Begin_Case_Block(Case_Writing& writing, PT::Node_Ref project, Namet::Name_Ref package,
                      PT::Node_Ref variable_project, Namet::Name_Ref variable_package,
                      Namet::Name_Ref variable_name) {
  Last_Case_Number++;
  writing.Block = Case_Block{
      project, package, Variable_Make_Name(variable_project, variable_package, variable_name),
      Osint::Latin_1_Upper_Text(Namet::View_Of(PT::Node_Name(project))) + ".case."};
  writing.Start = Makefile_Writer::Current_Position();
  End_Line();
  Emit("# case ");
  Emit_Mixed_Name(PT::Node_Name(variable_project));
  if (variable_package != Namet::Null_Name) {
    Emit(".");
    Emit_Mixed_Name(variable_package);
  }
  Emit(".");
  Emit_Mixed_Name(variable_name);
  Emit_Line(" is ...");
  writing.Alternatives = Makefile_Writer::Current_Position();
  writing.Next = PT::Case_First_Item(PT::Item_Declaration(writing.Item));
}

// "when others" ends the alternatives: nothing after it is written.
bool Begin_Alternative(Case_Writing& writing, PT::Node_Ref& first_item) {
  const PT::Node_Ref item = writing.Next;
  if (item == PT::Empty_Node) return false;
  const PT::Node_Ref first_label = PT::Case_Item_First_Choice(item);
  writing.Others = first_label == PT::Empty_Node;
  writing.Next = writing.Others ? PT::Empty_Node : PT::Case_Item_Next(item);
  writing.Current = Open_Alternative{};
  writing.Current.Head = Makefile_Writer::Current_Position();
  if (writing.Others) {
    Emit_Line("# when others => ...");
  } else {
    Write_Alternative_Head(writing.Block, first_label, writing.Number++);
  }
  writing.Current.Body = Makefile_Writer::Current_Position();
  first_item = PT::First_Item(item);
  return true;
}

void End_Alternative(Case_Writing& writing) {
  Open_Alternative& alternative = writing.Current;
  if (writing.Others) {
    if (Makefile_Writer::Current_Position() == alternative.Body) {
      Makefile_Writer::Drop_Lines_From(alternative.Head);
    }
    return;
  }
  if (writing.Next != PT::Empty_Node) {
    alternative.Has_Else = true;
    alternative.Else_Line = Makefile_Writer::Current_Position();
    Emit_Line("else");
    alternative.After_Else = Makefile_Writer::Current_Position();
  }
  writing.Open.push_back(alternative);
}

void End_Case_Block(Case_Writing& writing) {
  for (auto alternative = writing.Open.rbegin(); alternative != writing.Open.rend(); ++alternative) {
    Close_Alternative(*alternative);
  }
  if (Makefile_Writer::Current_Position() == writing.Alternatives) {
    Makefile_Writer::Drop_Lines_From(writing.Start);
  } else {
    Emit_Line("# end case;");
    End_Line();
  }
}

}  // namespace Bld
