// External values: each one found in a project's items gets a number of the
// run and a make variable PROJECT.external.<n>, set from the make variable
// of its name (which make takes from the environment) or from its default.
#include <string>

#include "bld.h"
#include "bld_internal.h"
#include "namet.h"
#include "osint.h"
#include "prj_tree.h"
#include "table.h"

namespace Bld {

namespace PT = Prj::Tree;

int32_t Last_External_Number = 0;

namespace {

// External_Numbers: node -> number, chained in buckets by Node_Hash.
struct External_Entry {
  PT::Node_Ref Node = PT::Empty_Node;
  int32_t Number = 0;
  int32_t Next = 0;  // next entry of the bucket; 0 ends the chain
};

constexpr int32_t External_Buckets = 2048;
int32_t Bucket_Heads[External_Buckets] = {};
constinit Table<External_Entry> External_Entries{"Bld.External_Numbers", "bld:220", 1, 100, 100};

void Set_External_Number(PT::Node_Ref node, int32_t number) {
  int32_t& head = Bucket_Heads[PT::Node_Hash(node)];
  for (int32_t entry = head; entry != 0; entry = External_Entries[entry].Next) {
    if (External_Entries[entry].Node == node) {
      External_Entries[entry].Number = number;
      return;
    }
  }
  External_Entries.Add_Item(External_Entry{node, number, head});
  head = External_Entries.Last();
}

// One walk over a project's items: the project, its make name and whether
// the section has been opened yet.
struct External_Walk {
  PT::Node_Ref Project;
  std::string Project_Name;
  bool First = true;
};

void Write_External_Block(External_Walk& walk, PT::Node_Ref external) {
  if (walk.First) {
    walk.First = false;
    End_Line();
    Emit_Line("# external references");
    End_Line();
  }
  int32_t number = ++Last_External_Number;
  Set_External_Number(external, number);
  std::string name = Namet::Text_Of(PT::Node_String_Value(PT::External_Name_Expression(external)));
  PT::Node_Ref default_value = PT::External_Default(external);
  std::string variable = walk.Project_Name + ".external." + std::to_string(number);

  Emit("# external (\"");
  Emit(name);
  Emit("\"");
  if (default_value != PT::Empty_Node) {
    Emit(", \"");
    Emit_Name(PT::Node_String_Value(default_value));
    Emit("\"");
  }
  Emit_Line(")");
  if (default_value == PT::Empty_Node) {
    Emit(variable);
    Emit(":=$(");
    Emit(name, true);
    Emit_Line(")");
    return;
  }
  Emit("ifeq ($(");
  Emit(name, true);
  Emit_Line("),)");
  Emit("   ");
  Emit(variable);
  Emit(":=");
  Emit_Name(PT::Node_String_Value(default_value));
  End_Line();
  Emit_Line("else");
  Emit("   ");
  Emit(variable);
  Emit(":=$(");
  Emit(name, true);
  Emit_Line(")");
  Emit_Line("endif");
}

void Find_Externals_In_Terms(External_Walk& walk, PT::Node_Ref first_term) {
  for (PT::Node_Ref term = first_term; term != PT::Empty_Node; term = PT::Term_Next(term)) {
    PT::Node_Ref operand = PT::Term_Operand(term);
    if (operand == PT::Empty_Node) continue;
    if (PT::Tree_Kind(operand) == PT::N_LITERAL_STRING_LIST) {
      for (PT::Node_Ref member = PT::List_First_Expression(operand); member != PT::Empty_Node;
           member = PT::Expression_Next(member)) {
        Find_Externals_In_Terms(walk, PT::Expression_First_Term(member));
      }
    } else if (PT::Tree_Kind(operand) == PT::N_EXTERNAL_VALUE) {
      Write_External_Block(walk, operand);
    }
  }
}

// Meets the external values in the order the item translation writes them:
// every alternative of every case construction, and the items of renamed
// packages too, since they are translated as this project's own.
void Find_Externals_In_Items(External_Walk& walk, PT::Node_Ref first_item) {
  for (PT::Node_Ref item = first_item; item != PT::Empty_Node; item = PT::Item_Next(item)) {
    PT::Node_Ref declaration = PT::Item_Declaration(item);
    if (declaration == PT::Empty_Node) continue;
    switch (PT::Tree_Kind(declaration)) {
      case PT::N_ATTRIBUTE_DECLARATION:
      case PT::N_TYPED_VARIABLE_DECLARATION:
      case PT::N_VARIABLE_DECLARATION:
        Find_Externals_In_Terms(walk, Declaration_First_Term(declaration));
        break;
      case PT::N_PACKAGE_DECLARATION:
        Find_Externals_In_Items(walk, Contents_Of_Package(declaration).First_Item);
        break;
      case PT::N_CASE_CONSTRUCTION:
        for (PT::Node_Ref alternative = PT::Case_First_Item(declaration);
             alternative != PT::Empty_Node; alternative = PT::Case_Item_Next(alternative)) {
          Find_Externals_In_Items(walk, PT::First_Item(alternative));
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace

void Start_Up_Externals() {
  Last_External_Number = 0;
  for (int32_t& head : Bucket_Heads) head = 0;
  External_Entries.Reset();
}

int32_t External_Number(PT::Node_Ref external_value) {
  for (int32_t entry = Bucket_Heads[PT::Node_Hash(external_value)]; entry != 0;
       entry = External_Entries[entry].Next) {
    if (External_Entries[entry].Node == external_value) return External_Entries[entry].Number;
  }
  return 0;
}

void Write_External_Values(PT::Node_Ref project) {
  External_Walk walk{project, Osint::Latin_1_Upper_Text(Namet::Text_Of(PT::Node_Name(project)))};
  Find_Externals_In_Items(walk, PT::First_Item(PT::Project_Declaration_Node(project)));
  if (walk.First) return;
  Emit_Line("# end of external references");
  End_Line();
}

}  // namespace Bld
