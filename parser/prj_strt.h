// Reading expressions, references and external values into the project tree,
// and the value lists of string types and the labels of case constructions,
// checked against each other.
#pragma once

#include <cstdint>

#include "namet.h"
#include "prj.h"
#include "prj_tree.h"
#include "sinput.h"
#include "table.h"

namespace Prj::Strt {

// One part of the dotted name being read.
struct Name_Part {
  Namet::Name_Ref Part_Name = Namet::Null_Name;
  Sinput::Position Part_Location = Sinput::No_Position;
};

// One value of the string type of an open case construction.
struct Label_Entry {
  Namet::Name_Ref Label_Text = Namet::Null_Name;
  bool Label_Used = false;
};

extern Table<Name_Part> Names;
// The frames of the open case constructions, outermost first; index 0 is
// never a label.
extern Table<Label_Entry> Choices;
// Last index in Choices of each open frame.
extern Table<int32_t> Choice_Lasts;
// First index in Choices of the innermost frame; 0 when no frame is open.
extern int32_t Open_Labels_Start;

// Parenthesised lists nested deeper than this are refused with an error.
inline constexpr int32_t Max_List_Depth = 100;

// Unit start-up: empties the three tables; no frame is open.
void Start_Up();

// ---------------------------------------------------------------------------
// Expressions

struct Concatenation {
  Prj::Tree::Node_Ref First_Term = Prj::Tree::Empty_Node;
  Prj::Value_Kind Kind = Prj::Value_Kind::UNDEFINED;
};

// A new N_EXPRESSION read from the current token on; never 0.
Prj::Tree::Node_Ref Read_Expression(Prj::Tree::Node_Ref project, Prj::Tree::Node_Ref package);

// The terms joined by "&" from the current token on, and the kind they give
// when the kind so far is `kind`.
Concatenation Read_Concatenation(Prj::Value_Kind kind, Prj::Tree::Node_Ref project,
                                 Prj::Tree::Node_Ref package);

// A variable or attribute reference read from the identifier that is the
// current token; 0 for an attribute reference to an unknown attribute.
Prj::Tree::Node_Ref Read_Reference(Prj::Tree::Node_Ref project, Prj::Tree::Node_Ref package);

// The attribute named after the apostrophe that is the current token, looked
// up in the chain from `first_attribute`; 0 for an unknown attribute.
Prj::Tree::Node_Ref Read_Attribute_Reference(int32_t first_attribute, Prj::Tree::Node_Ref project,
                                             Prj::Tree::Node_Ref package);

// At the string literal that indexes the attribute `attribute` of `package`
// (a package declaration, 0 at project level), in a clause or a reference:
// when that is Compiler'Switches, whose index the Makefile writes into a
// variable name and a rule's target, an index holding a blank, '=', ':',
// '#', '$', ';', '|', '%', '(', ')', '*', '?' or '[' is reported there.
void Check_Switches_Index(Namet::Name_Ref attribute, Prj::Tree::Node_Ref package);

// external ( "name" [, "default"] ), read from the word "external"; never 0.
Prj::Tree::Node_Ref Read_External();

void Add_Name_Part(Namet::Name_Ref name, Sinput::Position location);

// ---------------------------------------------------------------------------
// Typed strings and case labels

// The literals of a string type, read from the first token after "(".
Prj::Tree::Node_Ref Read_Type_Literals();

// The labels of one case alternative, read from the first token after "when";
// each is checked against the innermost open frame.
Prj::Tree::Node_Ref Read_Case_Labels();

// Opens a frame holding the values of `string_type` (0: an empty frame).
void Open_Case_Labels(Prj::Tree::Node_Ref string_type);
// Closes the innermost frame.
void Close_Case_Labels();

void Add_Choice(Namet::Name_Ref label);

}  // namespace Prj::Strt
