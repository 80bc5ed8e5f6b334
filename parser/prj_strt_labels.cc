// The value lists of string types and the labels of case alternatives, with
// one frame of still-unused values per open case construction.
#include <cstdint>

#include "err_vars.h"
#include "errutil.h"
#include "namet.h"
#include "prj.h"
#include "prj_strt.h"
#include "prj_tree.h"
#include "tokens.h"

namespace Prj::Strt {

// Frames lie end to end in this table: the innermost runs from Open_Labels_Start to Top, and
// closing a frame cuts Top back to the outer frame's last entry.
constinit Table<Label_Entry> Choices{"Prj.Strt.Choices", "prj-strt:59", 0, 10, 50};
// One entry per open frame, so its Top is the nesting depth that Close_Case_Labels works from.
constinit Table<int32_t> Choice_Lasts{"Prj.Strt.Choice_Lasts", "prj-strt:68", 1, 10, 100};
int32_t Open_Labels_Start = 0;

namespace {

using Prj::Tree::Empty_Node;
using Prj::Tree::Node_Ref;
using Tokens::Token_Kind;

bool At(Token_Kind kind) { return Tokens::Current_Token == kind; }

void Report_Literal(std::string_view text, Namet::Name_Ref value, Sinput::Position flag) {
  Err_Vars::Insert_Name_1 = value;
  Errutil::Report_Error(text, flag);
}

// The first of a list of literals separated by `separator`, from the current
// token; `check` is called on each literal once its node holds it.
template <typename Check>
Node_Ref Read_Literal_List(Token_Kind separator, Check check) {
  // The first node exists before any literal is seen, so a list that does not start with a string
  // still returns a node, one with no value.
  const Node_Ref first = Prj::Tree::Create_Node(Prj::Tree::N_LITERAL_STRING, Prj::Value_Kind::SINGLE);
  Node_Ref current = first;
  for (;;) {
    Prj::Expect_Token(Token_Kind::TOK_STRING_LITERAL, "literal string");
    if (!At(Token_Kind::TOK_STRING_LITERAL)) return first;
    Prj::Tree::Set_Node_String_Value(current, Tokens::Current_Token_Name);
    Prj::Tree::Set_Node_Location(current, Tokens::Token_Position);
    // The chain from first to current is already linked here, which lets a check walk the earlier
    // literals with Literal_Next.
    check(first, current);
    Prj::Tree::Scan_With_Comments();
    if (!At(separator)) return first;
    // A separator always adds a linked node; if no string follows it, that node stays empty at the
    // end of the chain.
    const Node_Ref next = Prj::Tree::Create_Node(Prj::Tree::N_LITERAL_STRING, Prj::Value_Kind::SINGLE);
    Prj::Tree::Set_Literal_Next(current, next);
    Prj::Tree::Scan_With_Comments();
    current = next;
  }
}

}  // namespace

void Start_Up() {
  Names.Reset();
  Choices.Reset();
  Choice_Lasts.Reset();
  Open_Labels_Start = 0;
}

// literals ::= string_literal {"," string_literal}
Node_Ref Read_Type_Literals() {
  return Read_Literal_List(Token_Kind::TOK_COMMA, [](Node_Ref first, Node_Ref current) {
    const Namet::Name_Ref value = Prj::Tree::Node_String_Value(current);
    // Each literal is compared with all before it, so ("a", "b", "a") reports only the third.
    for (Node_Ref earlier = first; earlier != current; earlier = Prj::Tree::Literal_Next(earlier)) {
      if (Prj::Tree::Node_String_Value(earlier) == value) {
        Report_Literal("duplicate value { in type", value, Prj::Tree::Node_Location(current));
        break;
      }
    }
  });
}

// labels ::= string_literal {"|" string_literal}
Node_Ref Read_Case_Labels() {
  return Read_Literal_List(Token_Kind::TOK_VERTICAL_BAR, [](Node_Ref, Node_Ref current) {
    const Namet::Name_Ref value = Prj::Tree::Node_String_Value(current);
    const Sinput::Position location = Prj::Tree::Node_Location(current);
    // Only the innermost frame is searched, so a value of an outer case's type that the inner type
    // lacks is illegal here.
    for (int32_t index = Open_Labels_Start; index <= Choices.Top(); ++index) {
      if (Choices[index].Label_Text != value) continue;
      if (Choices[index].Label_Used) {
        Report_Literal("duplicate case label {", value, location);
      } else {
        Choices[index].Label_Used = true;
      }
      return;
    }
    Report_Literal("illegal case label {", value, location);
  });
}

void Open_Case_Labels(Node_Ref string_type) {
  // The first frame starts at 1, leaving index 0 unused. A nested frame starts after the outer
  // one: outer values at 1..3, inner at 4..5.
  if (Open_Labels_Start == 0) {
    Open_Labels_Start = 1;
    Choices.Set_Top(0);
  } else {
    Open_Labels_Start = Choices.Top() + 1;
  }
  if (string_type != Empty_Node) {
    for (Node_Ref literal = Prj::Tree::String_Type_First_Literal(string_type); literal != Empty_Node;
         literal = Prj::Tree::Literal_Next(literal)) {
      Add_Choice(Prj::Tree::Node_String_Value(literal));
    }
  }
  // Recorded even for an empty frame, so each Close_Case_Labels call pops the entry of one
  // Open_Case_Labels call.
  Choice_Lasts.Add_Item(Choices.Top());
}

void Close_Case_Labels() {
  const int32_t depth = Choice_Lasts.Top();
  // Example: with Choice_Lasts [3, 5, 8] and depth 3, the table shrinks to [3, 5], Choices keeps
  // entries through 5, and the frame below again starts at 4.
  if (depth <= 1) {
    Choice_Lasts.Set_Top(0);
    Choices.Set_Top(0);
    Open_Labels_Start = 0;
  } else if (depth == 2) {
    Choice_Lasts.Set_Top(1);
    Choices.Set_Top(Choice_Lasts[1]);
    Open_Labels_Start = 1;
  } else {
    Choice_Lasts.Shrink_By_One();
    Choices.Set_Top(Choice_Lasts[depth - 1]);
    Open_Labels_Start = Choice_Lasts[depth - 2] + 1;
  }
}

// A new value starts unused, so its first matching label is accepted and any later one is a
// duplicate.
void Add_Choice(Namet::Name_Ref label) { Choices.Add_Item(Label_Entry{label, false}); }

}  // namespace Prj::Strt
