/*
 * Tests the project parser's expression and case-label handling by loading project texts and
 * checking the printed messages and the resulting tree. The PrjStrt fixture adds two helpers that
 * walk a loaded root to a variable's declaration and to the first operand of its expression. Each
 * Check_Cases entry pairs a source with the exact "file:line:column: text" messages it must print.
 * Tests that load more than one text call Start_Afresh between loads. Other tests follow tree
 * links (terms, list expressions, literals, case items) to check kinds, values and source
 * positions, and one checks that the parser's label stacks are back at zero after a failed load.
 */
#include "prj_strt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parser_test_support.h"
#include "prj_tree.h"

namespace {

using Parser_Test_Support::Name;
using Parser_Test_Support::Text;
using Prj::Value_Kind;
using Prj::Tree::Empty_Node;
using Prj::Tree::Node_Ref;

using Parser_Test_Support::Message_Case;

class PrjStrt : public Parser_Test_Support::Parser_Test {
 protected:
  // The declaration of the project-level variable `name` of the root.
  static Node_Ref Variable(Node_Ref root, const char* variable_name) {
    Node_Ref variable = Prj::Tree::Scope_First_Variable(root);
    while (variable != Empty_Node && Text(Prj::Tree::Node_Name(variable)) != variable_name) {
      variable = Prj::Tree::Variable_Next(variable);
    }
    return variable;
  }

  // The operand of the first term of the variable's expression.
  static Node_Ref First_Operand(Node_Ref root, const char* variable_name) {
    // An unknown name gives Empty_Node here, which is passed on unchecked to the tree accessors.
    const Node_Ref expression = Prj::Tree::Declaration_Expression(Variable(root, variable_name));
    return Prj::Tree::Term_Operand(Prj::Tree::Expression_First_Term(expression));
  }
};

// Columns count from 1 and point at the offending token: in "   X := (\"a\", (\"b\"));" the inner
// "(" is column 15, so the nested list is reported there.
TEST_F(PrjStrt, ExpressionMessages) {
  Check_Cases({
      {"project P is\n   X := (\"a\", (\"b\"));\nend P;\n",
       {"p.vdx:2:15: single expression expected"}},
      {"project P is\n   X := \"a\" & (\"b\");\nend P;\n",
       {"p.vdx:2:15: literal string list cannot appear in a string"}},
      {"project P is\n   L := (\"a\");\n   X := \"b\" & L;\nend P;\n",
       {"p.vdx:3:15: list variable cannot appear in single string expression"}},
      {"project P is\n   for Source_Dirs use (\"a\");\n   X := \"b\" & project'Source_Dirs;\nend P;\n",
       {"p.vdx:3:15: lists cannot appear in single string expression"}},
      {"project P is\n   X := ;\nend P;\n", {"p.vdx:2:09: cannot be part of an expression"}},
      {"project P is\n   X := \"a\" & ;\nend P;\n", {"p.vdx:2:15: cannot be part of an expression"}},
      {"project P is\n   X := Foo'Bar;\nend P;\n", {"p.vdx:2:09: unknown project \"Foo\""}},
      {"project P is\n   X := Naming'Casing;\nend P;\n",
       {"p.vdx:2:09: package \"Naming\" not yet defined"}},
      {"project P is\n   X := A.B'Object_Dir;\nend P;\n",
       {"p.vdx:2:09: unknown projects \"A.B\" or \"A\""}},
      {"project P is\n   X := Y;\nend P;\n", {"p.vdx:2:09: unknown variable \"Y\""}},
      {"project P is\n   X := A.Y;\nend P;\n", {"p.vdx:2:09: unknown package or project \"A\""}},
      {"project P is\n   X := A.B.Y;\nend P;\n",
       {"p.vdx:2:09: unknown projects \"A.B\" or \"A\""}},
      {"project P is\n   Y := \"a\";\n   X := Y (\"i\");\nend P;\n",
       {"p.vdx:3:11: variables cannot be associative arrays"}},
      {"project P is\n   X := project'Object_Dirs;\nend P;\n",
       {"p.vdx:2:17: unknown attribute \"Object_Dirs\""}},
      {"project P is\n   X := project Object_Dir;\nend P;\n", {"p.vdx:2:17: \"'\" expected", "p.vdx:3:01: Unexpected text following end of project"}},
      {"project P is\n   package Naming is\n   end Naming;\n   X := Naming'Spec_Suffix;\nend P;\n",
       {"p.vdx:4:27: \"(\" expected"}},
      {"project P is\n   package Naming is\n   end Naming;\n   X := Naming'Spec_Suffix (A);\nend P;\n",
       {"p.vdx:4:29: literal string expected"}},
      {"project P is\n   X := external (\"A\", \"b\", \"c\");\nend P;\n", {"p.vdx:2:27: \")\" expected"}},
      {"project P is\n   X := external (\"A\" \"b\");\nend P;\n",
       {"p.vdx:2:23: \",\" or \")\" expected"}},
      {"project P is\n   X := external (A);\nend P;\n", {"p.vdx:2:19: literal string expected"}},
      {"project P is\n   X := (\"a\";\nend P;\n", {"p.vdx:2:13: \")\" expected"}},
  });
}

TEST_F(PrjStrt, ListsAndConcatenationsGetTheirKinds) {
  const Node_Ref root = Load_Text(
      "project P is\n"
      "   E := ();\n"
      "   L := (\"a\", \"b\") & \"c\";\n"
      "   S := \"a\" & external (\"HOME\", \"/\");\n"
      "   U := Unknown & \"a\";\n"
      "end P;\n");
  EXPECT_EQ(Empty_Node, root);
  EXPECT_EQ(std::vector<std::string>{"p.vdx:5:09: unknown variable \"Unknown\""}, Printed());

  // The second load drops the bad declaration so the tree of the other three variables can be
  // inspected.
  Start_Afresh();
  const Node_Ref good = Load_Text(
      "project P is\n"
      "   E := ();\n"
      "   L := (\"a\", \"b\") & \"c\";\n"
      "   S := \"a\" & external (\"HOME\", \"/\");\n"
      "end P;\n");
  ASSERT_NE(Empty_Node, good);
  EXPECT_TRUE(Printed().empty());

  const Node_Ref empty = First_Operand(good, "e");
  // "()" becomes a literal string list with no expressions, yet the variable still gets kind LIST.
  EXPECT_EQ(Prj::Tree::N_LITERAL_STRING_LIST, Prj::Tree::Tree_Kind(empty));
  EXPECT_EQ(Empty_Node, Prj::Tree::List_First_Expression(empty));
  EXPECT_EQ(Value_Kind::LIST, Prj::Tree::Node_Value_Kind(Variable(good, "e")));

  const Node_Ref list = Prj::Tree::Declaration_Expression(Variable(good, "l"));
  // A list concatenated with a string makes the whole expression LIST.
  EXPECT_EQ(Value_Kind::LIST, Prj::Tree::Node_Value_Kind(list));
  const Node_Ref first_term = Prj::Tree::Expression_First_Term(list);
  const Node_Ref members = Prj::Tree::Term_Operand(first_term);
  // The list's members are expressions chained by Expression_Next, each holding its own terms.
  const Node_Ref a = Prj::Tree::Expression_First_Term(Prj::Tree::List_First_Expression(members));
  EXPECT_EQ("a", Text(Prj::Tree::Node_String_Value(Prj::Tree::Term_Operand(a))));
  const Node_Ref b = Prj::Tree::Expression_Next(Prj::Tree::List_First_Expression(members));
  EXPECT_EQ("b", Text(Prj::Tree::Node_String_Value(
                     Prj::Tree::Term_Operand(Prj::Tree::Expression_First_Term(b)))));
  const Node_Ref c = Prj::Tree::Term_Next(first_term);
  EXPECT_EQ("c", Text(Prj::Tree::Node_String_Value(Prj::Tree::Term_Operand(c))));
  // Exactly two terms: the parenthesised list and "c".
  EXPECT_EQ(Empty_Node, Prj::Tree::Term_Next(c));

  const Node_Ref single = Prj::Tree::Declaration_Expression(Variable(good, "s"));
  EXPECT_EQ(Value_Kind::SINGLE, Prj::Tree::Node_Value_Kind(single));
  // The external reference is the operand of the second term, after "a".
  const Node_Ref external =
      Prj::Tree::Term_Operand(Prj::Tree::Term_Next(Prj::Tree::Expression_First_Term(single)));
  EXPECT_EQ(Prj::Tree::N_EXTERNAL_VALUE, Prj::Tree::Tree_Kind(external));
  EXPECT_EQ("HOME", Text(Prj::Tree::Node_String_Value(Prj::Tree::External_Name_Expression(external))));
  // The name and the default of external (...) are kept as separate string nodes.
  EXPECT_EQ("/", Text(Prj::Tree::Node_String_Value(Prj::Tree::External_Default(external))));
}

// Labels are compared case-sensitively against the type's values, so "A" is illegal for a type of
// "a" and "b".
TEST_F(PrjStrt, CaseLabelMessages) {
  Check_Cases({
      {"project P is\n   type T is (\"a\", \"b\", \"a\");\nend P;\n",
       {"p.vdx:2:25: duplicate value \"a\" in type"}},
      {"project P is\n   X := \"a\";\n   case X is\n      when \"a\" =>\n   end case;\nend P;\n",
       {"p.vdx:3:09: variable \"x\" is not typed", "p.vdx:4:12: illegal case label \"a\""}},
      {"project P is\n   type T is (\"a\", \"b\");\n   X : T := \"a\";\n   case X is\n"
       "      when \"a\" | \"a\" =>\n      when others =>\n   end case;\nend P;\n",
       {"p.vdx:5:18: duplicate case label \"a\""}},
      {"project P is\n   type T is (\"a\", \"b\");\n   X : T := \"a\";\n   case X is\n"
       "      when \"A\" =>\n      when others =>\n   end case;\nend P;\n",
       {"p.vdx:5:12: illegal case label \"A\""}},
      {"project P is\n   type T is (\"a\", \"b\");\n   X : T := \"a\";\n   case X is\n"
       "      when =>\n      when others =>\n   end case;\nend P;\n",
       {"p.vdx:5:12: literal string expected"}},
      {"project P is\n   type T is (\"a\", );\nend P;\n", {"p.vdx:2:20: literal string expected"}},
      // A value repeated in the type is still a legal label only once.
      {"project P is\n   type T is (\"a\", \"a\");\n   X : T := \"a\";\n   case X is\n"
       "      when \"a\" =>\n      when \"a\" =>\n      when \"a\" =>\n   end case;\nend P;\n",
       {"p.vdx:2:20: duplicate value \"a\" in type", "p.vdx:6:12: duplicate case label \"a\"",
        "p.vdx:7:12: duplicate case label \"a\""}},
  });
}

TEST_F(PrjStrt, InnerCaseConstructionsKeepTheOuterLabelsUsed) {
  const Node_Ref root = Load_Text(
      "project P is\n"
      "   type T is (\"a\", \"b\");\n"
      "   X : T := \"a\";\n"
      "   case X is\n"
      "      when \"a\" =>\n"
      "         case X is\n"
      "            when \"a\" =>\n"
      "               case X is\n"
      "                  when \"b\" | \"a\" =>\n"
      "               end case;\n"
      "            when \"b\" =>\n"
      "         end case;\n"
      "      when \"a\" =>\n"
      "   end case;\n"
      "end P;\n");
  EXPECT_EQ(Empty_Node, root);
  EXPECT_EQ(std::vector<std::string>{"p.vdx:13:12: duplicate case label \"a\""}, Printed());
  // After the failed load, Open_Labels_Start and the tops of Choice_Lasts and Choices are all 0,
  // so the nested constructions left nothing on those stacks.
  EXPECT_EQ(0, Prj::Strt::Open_Labels_Start);
  EXPECT_EQ(0, Prj::Strt::Choice_Lasts.Top());
  EXPECT_EQ(0, Prj::Strt::Choices.Top());
}

TEST_F(PrjStrt, TypeLiteralsAndLabelsAreChainedWithTheirPositions) {
  const Node_Ref root = Load_Text(
      "project P is\n"
      "   type T is (\"a\", \"b\", \"a\");\n"
      "   X : T := \"b\";\n"
      "   case X is\n"
      "      when \"b\" | \"a\" =>\n"
      "      when =>\n"
      "   end case;\n"
      "end P;\n");
  // The load fails on "when =>" and the duplicate type value, but the project node is still
  // reachable by name below.
  EXPECT_EQ(Empty_Node, root);
  const Node_Ref p = Prj::Tree::Projects_By_Name::Get(Name("p")).Project_Node;
  const Node_Ref third =
      Prj::Tree::Literal_Next(Prj::Tree::Literal_Next(Prj::Tree::String_Type_First_Literal(
          Prj::Tree::Project_First_String_Type(p))));
  EXPECT_EQ("a", Text(Prj::Tree::Node_String_Value(third)));
  EXPECT_EQ(2, Sinput::Line_Of_Position(Prj::Tree::Node_Location(third)));
  EXPECT_EQ(25, Sinput::Column_Of_Position(Prj::Tree::Node_Location(third)));

  Node_Ref construction = Prj::Tree::First_Item(Prj::Tree::Project_Declaration_Node(p));
  // The items are the type, the declaration of X and then the case construction, so two Item_Next
  // steps reach the case.
  construction = Prj::Tree::Item_Declaration(Prj::Tree::Item_Next(Prj::Tree::Item_Next(construction)));
  const Node_Ref first_item = Prj::Tree::Case_First_Item(construction);
  const Node_Ref b = Prj::Tree::Case_Item_First_Choice(first_item);
  EXPECT_EQ("b", Text(Prj::Tree::Node_String_Value(b)));
  // Choices of one case item are chained through Literal_Next in source order.
  EXPECT_EQ("a", Text(Prj::Tree::Node_String_Value(Prj::Tree::Literal_Next(b))));
  // "when =>" keeps one label without a value.
  const Node_Ref empty = Prj::Tree::Case_Item_First_Choice(Prj::Tree::Case_Item_Next(first_item));
  // The label carries Null_Name and No_Position instead of a value.
  EXPECT_EQ(Namet::Null_Name, Prj::Tree::Node_String_Value(empty));
  EXPECT_EQ(Sinput::No_Position, Prj::Tree::Node_Location(empty));
}

// Builds one concatenation of 100000 "& \"a\"" lines after the first "a", then a 10000-level
// parenthesised expression, to stress long and deep inputs.
TEST_F(PrjStrt, LongConcatenationsAndDeepParentheses) {
  std::string chain = "project P is\n   X := \"a\"";
  for (int i = 0; i < 100000; ++i) chain += "\n      & \"a\"";
  chain += ";\nend P;\n";
  const Node_Ref root = Load_Text(chain);
  ASSERT_NE(Empty_Node, root);
  EXPECT_EQ(Value_Kind::SINGLE, Prj::Tree::Node_Value_Kind(Variable(root, "x")));
  int terms = 0;
  for (Node_Ref term = Prj::Tree::Expression_First_Term(Prj::Tree::Declaration_Expression(Variable(root, "x")));
       term != Empty_Node; term = Prj::Tree::Term_Next(term)) {
    ++terms;
  }
  // 1 leading term plus 100000 appended terms gives 100001.
  EXPECT_EQ(100001, terms);

  Start_Afresh();
  std::string deep = "project P is\n   X :=\n";
  for (int i = 0; i < 10000; ++i) deep += "(\n";
  deep += "\"a\"\n";
  for (int i = 0; i < 10000; ++i) deep += ")\n";
  deep += ";\nend P;\n";
  EXPECT_EQ(Empty_Node, Load_Text(deep));
  // Each level is also a list inside a list; the rest of the file is skipped.
  const std::vector<std::string>& lines = Printed();
  EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "p.vdx:103:01: parentheses nested too deeply"));
  EXPECT_EQ("p.vdx:20005:01: \")\" expected", lines.back());
  // Fewer than 150 messages show that the parser does not print one message per level.
  EXPECT_LT(lines.size(), 150u);
}

// Writes project Q on disk so that P's with clause can name it, then checks each attribute
// reference's project, package, index and position.
TEST_F(PrjStrt, AttributeReferencesNameTheirProjectAndPackage) {
  Write("q.vdx",
        "project Q is\n"
        "   for Object_Dir use \"qobj\";\n"
        "   package Compiler is\n"
        "      for Switches (\"m.c\") use (\"-O\");\n"
        "   end Compiler;\n"
        "end Q;\n");
  const Node_Ref root = Load_Text(
      "with \"q\";\n"
      "project P is\n"
      "   package Naming is\n"
      "      for Implementation (\"x\") use \"x.adb\";\n"
      "   end Naming;\n"
      "   B := Naming'Implementation (\"x\");\n"
      "   D := Q'Object_Dir;\n"
      "   W := Q.Compiler'Switches (\"m.c\");\n"
      "   O := project'Object_Dir;\n"
      "end P;\n");
  EXPECT_EQ(std::vector<std::string>{}, Printed());
  ASSERT_NE(Empty_Node, root);
  const Node_Ref q = Prj::Tree::Projects_By_Name::Get(Name("q")).Project_Node;

  const Node_Ref body = First_Operand(root, "b");
  EXPECT_EQ(Prj::Tree::N_ATTRIBUTE_REFERENCE, Prj::Tree::Tree_Kind(body));
  // The reference to Naming'Implementation is stored under the name "body".
  EXPECT_EQ("body", Text(Prj::Tree::Node_Name(body)));
  // A package of the same project gives no referenced project, only the package.
  EXPECT_EQ(Empty_Node, Prj::Tree::Referenced_Project(body));
  EXPECT_EQ(Prj::Tree::Project_First_Package(root), Prj::Tree::Reference_Package(body));
  EXPECT_EQ("x", Text(Prj::Tree::Attribute_Index(body)));
  // The Naming index is kept case-sensitive, while Compiler'Switches' index ignores case.
  EXPECT_FALSE(Prj::Tree::Attribute_Index_Ignores_Case(body));
  EXPECT_EQ(Value_Kind::SINGLE, Prj::Tree::Node_Value_Kind(body));
  EXPECT_EQ(6, Sinput::Line_Of_Position(Prj::Tree::Node_Location(body)));
  // The position is the apostrophe: "Naming" spans columns 9 to 14 of "   B :=
  // Naming'Implementation".
  EXPECT_EQ(15, Sinput::Column_Of_Position(Prj::Tree::Node_Location(body)));

  const Node_Ref dir = First_Operand(root, "d");
  // Q'Object_Dir names project q and no package.
  EXPECT_EQ(q, Prj::Tree::Referenced_Project(dir));
  EXPECT_EQ(Empty_Node, Prj::Tree::Reference_Package(dir));

  const Node_Ref switches = First_Operand(root, "w");
  EXPECT_EQ(q, Prj::Tree::Referenced_Project(switches));
  EXPECT_EQ(Prj::Tree::Project_First_Package(q), Prj::Tree::Reference_Package(switches));
  EXPECT_TRUE(Prj::Tree::Attribute_Index_Ignores_Case(switches));
  // Switches is a list attribute, so W becomes LIST.
  EXPECT_EQ(Value_Kind::LIST, Prj::Tree::Node_Value_Kind(Variable(root, "w")));

  const Node_Ref own = First_Operand(root, "o");
  // "project'" refers to the enclosing project itself.
  EXPECT_EQ(root, Prj::Tree::Referenced_Project(own));
  EXPECT_EQ(Empty_Node, Prj::Tree::Reference_Package(own));
}

}  // namespace
