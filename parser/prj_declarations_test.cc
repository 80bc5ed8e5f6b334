/*
 * Tests for reading declarative items. Each case writes project text p.vdx, sometimes beside the
 * imported project q.vdx, loads it, and compares the printed messages or walks the resulting tree.
 * Message checks pin the exact "file:line:column: text" of each diagnostic, so a column change in
 * the reader breaks them. Tree checks read the project declaration's item chain with `Item` and
 * confirm how types, variables, packages, attribute clauses and case constructions are linked.
 * Other tests check how variable references are resolved, where Switches indexes are refused, the
 * nesting limit, and package filtering.
 */
#include "prj_declarations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser_test_support.h"
#include "prj_strt.h"
#include "prj_tree.h"
#include "snames.h"

namespace {

using Parser_Test_Support::Name;
using Parser_Test_Support::Text;
using Prj::Value_Kind;
using Prj::Tree::Empty_Node;
using Prj::Tree::Node_Ref;

using Parser_Test_Support::Message_Case;

// A project imported as q.vdx by the cases that need one: it has a package
// Compiler with a switches array and a string type T.
constexpr const char* Imported_Q =
    "project Q is\n"
    "   type T is (\"x\", \"y\");\n"
    "   package Compiler is\n"
    "      for Switches (\"a.c\") use (\"-g\");\n"
    "   end Compiler;\n"
    "end Q;\n";

// Fixture over the shared parser test support, which supplies Write, Load_Text, Printed,
// Check_Cases, Dir and Start_Afresh.
class PrjDeclarations : public Parser_Test_Support::Parser_Test {
 protected:
  // Each case beside the imported project q.vdx.
  void Check_Cases_With_Q(const std::vector<Message_Case>& cases) {
    // Every case in the list is checked with the same q.vdx beside it, so a case that never says
    // `with "q"` simply ignores it.
    Check_Cases(cases, {{"q.vdx", Imported_Q}});
  }

  // The declaration held by the n-th item (from 1) of a list of items.
  static Node_Ref Item(Node_Ref first_item, int n) {
    // Walks n-1 links from the first item and then takes that item's declaration. A list that is
    // too short gives Empty_Node rather than failing. For example, n = 8 on a seven-item list
    // gives Empty_Node, which is how the end of a chain is asserted.
    Node_Ref item = first_item;
    for (int i = 1; i < n && item != Empty_Node; ++i) item = Prj::Tree::Item_Next(item);
    return item == Empty_Node ? Empty_Node : Prj::Tree::Item_Declaration(item);
  }

  // The first item of the root's project declaration, that is, the project-level list that `Item`
  // walks.
  static Node_Ref Project_Items(Node_Ref root) {
    return Prj::Tree::First_Item(Prj::Tree::Project_Declaration_Node(root));
  }
};

// The cases are grouped by construct. A column points at the token where the reader stopped: for
// instance 2:08 in "undefined attribute" is the attribute name after "for ". Where recovery
// resumes at the wrong place, a second message such as "Unexpected text following end of project"
// or "Expected \"p\"" is also expected, so both lines are pinned.
TEST_F(PrjDeclarations, Messages) {
  // The selector cases at the end expect an ordinary error for a malformed name and for an
  // attribute used as a case variable, never an internal failure.
  Check_Cases_With_Q({
      // Where items may stand.
      {"project P is\n   type T is (\"a\");\n   X : T := \"a\";\n   case X is\n      when others =>\n"
       "         Y := \"b\";\n   end case;\nend P;\n",
       {"p.vdx:6:10: a variable cannot be declared here"}},
      {"project P is\n   package Naming is\n      type T is (\"a\");\n   end Naming;\nend P;\n",
       {"p.vdx:3:07: a string type cannot be declared here"}},
      {"project P is\n   package Naming is\n      package Builder is\n      end Builder;\n"
       "   end Naming;\nend P;\n",
       {"p.vdx:3:07: a package cannot be declared here"}},
      {"project P is\n   X := \"a\"\n   Y := \"b\";\nend P;\n",
       {"p.vdx:3:04: \";\" after declarative items expected"}},
      // Attribute clauses.
      {"project P is\n   for Foo use \"a\";\nend P;\n", {"p.vdx:2:08: undefined attribute \"foo\""}},
      {"project P is\n   for Object_Dir (\"x\") use \"a\";\nend P;\n",
       {"p.vdx:2:08: the attribute \"object_dir\" cannot be an associative array"}},
      {"project P is\n   for Source_Dirs use \"a\";\nend P;\n",
       {"p.vdx:2:24: wrong expression kind for attribute \"source_dirs\""}},
      {"project P is\n   for Object_Dir \"a\";\nend P;\n", {"p.vdx:2:19: \"use\" expected", "p.vdx:3:01: Unexpected text following end of project"}},
      {"project P is\n   for use \"a\";\nend P;\n", {"p.vdx:2:08: identifier expected"}},
      {"project P is\n   package Compiler is\n      for Switches use R.Compiler'Switches;\n"
       "   end Compiler;\nend P;\n",
       {"p.vdx:3:24: unknown project"}},
      {"with \"q\";\nproject P is\n   package Builder is\n      for Switches use Q.Builder'Switches;\n"
       "   end Builder;\nend P;\n",
       {"p.vdx:4:26: package \"Builder\" not declared in project \"Q\""}},
      {"with \"q\";\nproject P is\n   package Builder is\n      for Switches use Q.Compiler'Switches;\n"
       "   end Builder;\nend P;\n",
       {"p.vdx:4:26: not the same package as builder",
        "p.vdx:5:04: Unexpected text following end of project"}},
      {"with \"q\";\nproject P is\n   package Compiler is\n"
       "      for Switches use Q.Compiler'Default_Switches;\n   end Compiler;\nend P;\n",
       {"p.vdx:4:35: invalid name, should be \"Switches\""}},
      {"with \"q\";\nproject P is\n   package Compiler is\n      for Switches use Q'Switches;\n"
       "   end Compiler;\nend P;\n",
       {"p.vdx:4:25: \".\" expected"}},
      {"with \"q\";\nproject P is\n   package Compiler is\n      for Switches use Q.Compiler Switches;\n"
       "   end Compiler;\nend P;\n",
       {"p.vdx:4:35: \"'\" expected", "p.vdx:5:16: Expected \"p\"",
        "p.vdx:6:01: Unexpected text following end of project"}},
      {"project P is\n   package Compiler is\n      for Switches use (\"-g\");\n   end Compiler;\nend P;\n",
       {"p.vdx:3:24: identifier expected", "p.vdx:4:04: Unexpected text following end of project"}},
      {"with \"q\";\nproject P is\n   X := Q.Nopkg.V;\nend P;\n", {"p.vdx:3:11: unknown package \"Nopkg\""}},
      {"with \"q\";\nproject P is\n   X := Q.Builder'Switches;\nend P;\n",
       {"p.vdx:3:11: package \"Builder\" not declared in project \"Q\""}},
      // Packages.
      {"project P is\n   package Foo is\n   end Foo;\nend P;\n",
       {"p.vdx:2:12: warning: \"foo\" is not an allowed package name"}},
      {"project P is\n   package Foo is\n      for Bar use \"b\";\n   end Foo;\nend P;\n",
       {"p.vdx:2:12: warning: \"foo\" is not an allowed package name",
        "p.vdx:3:11: undefined attribute \"bar\""}},
      {"project P is\n   package Naming is\n   end Naming;\n   package Naming is\n   end Naming;\nend P;\n",
       {"p.vdx:4:12: package \"naming\" is declared twice in the same project"}},
      {"project P is\n   package Naming renames R.Naming;\nend P;\n",
       {"p.vdx:2:27: \"R\" is not an imported or extended project"}},
      {"limited with \"q\";\nproject P is\n   package Compiler renames Q.Compiler;\nend P;\n",
       {"p.vdx:3:29: \"Q\" is not an imported or extended project"}},
      {"with \"q\";\nproject P is\n   package Naming renames Q.Naming;\nend P;\n",
       {"p.vdx:3:29: \"naming\" is not a package declared by the project"}},
      {"with \"q\";\nproject P is\n   package Naming renames Q.Compiler;\nend P;\n",
       {"p.vdx:3:29: not the same package name"}},
      {"with \"q\";\nproject P is\n   package Naming renames Q;\nend P;\n", {"p.vdx:3:28: \".\" expected"}},
      {"project P is\n   package Naming is\n   end Builder;\nend P;\n",
       {"p.vdx:3:08: expected \"naming\""}},
      {"project P is\n   package Naming;\nend P;\n",
       {"p.vdx:2:18: expected \"is\" or \"renames\""}},
      {"project P is\n   package Naming is\n   end Naming\nend P;\n", {"p.vdx:4:01: \";\" expected"}},
      {"project P is\n   package Naming is\n   ;\nend P;\n", {"p.vdx:3:04: \"end\" expected"}},
      // String types and variables.
      {"project P is\n   type T is (\"a\");\n   type T is (\"b\");\nend P;\n",
       {"p.vdx:3:09: duplicate string type name \"t\""}},
      {"project P is\n   T := \"a\";\n   type T is (\"b\");\nend P;\n",
       {"p.vdx:3:09: \"t\" is already a variable name"}},
      {"project P is\n   type T (\"b\");\nend P;\n", {"p.vdx:2:11: \"is\" expected"}},
      {"project P is\n   type T is \"b\";\nend P;\n", {"p.vdx:2:14: \"(\" expected"}},
      {"project P is\n   X : R.T := \"a\";\nend P;\n", {"p.vdx:2:08: unknown project \"r\""}},
      {"project P is\n   X : T := \"a\";\nend P;\n", {"p.vdx:2:08: unknown string type \"t\""}},
      {"with \"q\";\nproject P is\n   X : Q.U := \"a\";\nend P;\n", {"p.vdx:3:10: unknown string type \"u\""}},
      {"project P is\n   type T is (\"a\");\n   X : T \"a\";\nend P;\n", {"p.vdx:3:10: \":=\" expected"}},
      {"project P is\n   type T is (\"a\");\n   X : T := (\"a\");\nend P;\n",
       {"p.vdx:3:13: expression must be a single string"}},
      {"project P is\n   X := \"a\";\n   X := (\"b\");\nend P;\n",
       {"p.vdx:3:09: wrong expression kind for variable \"x\""}},
      // Case constructions.
      {"project P is\n   X := \"a\";\n   case X is\n   end case;\nend P;\n",
       {"p.vdx:3:09: variable \"x\" is not typed"}},
      {"project P is\n   type T is (\"a\");\n   X : T := \"a\";\n   case X is\n      when others =>\n"
       "      when \"a\" =>\n   end case;\nend P;\n",
       {"p.vdx:6:07: \"end case\" expected"}},
      {"project P is\n   type T is (\"a\");\n   X : T := \"a\";\n   case X is\n      when others =>\n"
       "   end;\nend P;\n",
       {"p.vdx:6:07: \"case\" expected", "p.vdx:7:01: \";\" expected"}},
      {"project P is\n   type T is (\"a\");\n   X : T := \"a\";\n   case X is\n      when \"a\"\n"
       "   end case;\nend P;\n",
       {"p.vdx:6:04: \"=>\" expected", "p.vdx:7:01: \"is\" expected"}},
      {"project P is\n   type T is (\"a\");\n   X : T := \"a\";\n   case X\n      when \"a\" =>\n"
       "   end case;\nend P;\n",
       {"p.vdx:5:07: \"is\" expected"}},
      // A selector that is no variable gets an error, never an internal one.
      {"project P is\n   case A. is\n   end case;\nend P;\n", {"p.vdx:2:12: identifier expected"}},
      {"project P is\n   package Naming is\n   end Naming;\n   case Naming'Casing is\n   end case;\nend P;\n",
       {"p.vdx:4:09: attribute \"casing\" cannot be a case variable"}},
  });
}

// The index of Compiler'Switches becomes part of a make variable name, of a
// rule's target and of its prerequisite; the same index elsewhere never
// reaches the Makefile.
TEST_F(PrjDeclarations, CompilerSwitchesIndexMakeCannotReadOrWouldExpandIsAnError) {
  const auto compiler = [](std::string_view items) {
    return "with \"q\";\nproject P is\n   package Compiler is\n" + std::string(items) +
           "   end Compiler;\nend P;\n";
  };
  // Texts 0 and 1 declare indexes directly, 3 and 4 reference them, 5 holds accepted characters
  // and a Default_Switches index, and 6 holds Builder and Linker Switches. In text 0 the seventh
  // line reports only "=", although ":" and "#" follow, so one message per index is expected. The
  // blank index has an extra space before its quote, so its column is 22.
  const std::string texts[] = {
      compiler("      for Switches (\"a=b.c\") use (\"-g\");\n"
               "      for Switches (\"a:b.c\") use (\"-g\");\n"
               "      for Switches (\"x.c\") use (\"-g\");\n"
               "      for Switches (\"a#b.c\") use (\"-g\");\n"
               "      for Switches (\"a$b.c\") use (\"-g\");\n"
               "      for Switches ( \"a b.c\") use (\"-g\");\n"
               "      for Switches (\"a!=b:c#d.c\") use (\"-g\");\n"),
      compiler("      for Switches (\"a;b.c\") use (\"-g\");\n"
               "      for Switches (\"a|b.c\") use (\"-g\");\n"
               "      for Switches (\"m%n.c\") use (\"-g\");\n"
               "      for Switches (\"f(x).c\") use (\"-g\");\n"
               "      for Switches (\"a)b.c\") use (\"-g\");\n"
               "      for Switches (\"a*.c\") use (\"-g\");\n"
               "      for Switches (\"a?.c\") use (\"-g\");\n"
               "      for Switches (\"a[1].c\") use (\"-g\");\n"),
      // A character given by its code is the character itself.
      compiler("      for Switches (\"a[\"3D\"]b.c\") use (\"-g\");\n"
               "      for Switches (\"a[\"7C\"]b.c\") use (\"-g\");\n"),
      // A reference writes its index into the Makefile too.
      compiler("      for Switches (\"x.c\") use Compiler'Switches (\"a=b.c\")\n"
               "         & Q.Compiler'Switches (\"a b.c\");\n"),
      compiler("      for Switches (\"x.c\") use Compiler'Switches (\"a;b.c\")\n"
               "         & Compiler'Switches (\"a|b.c\")\n"
               "         & Compiler'Switches (\"m%n.c\")\n"
               "         & Compiler'Switches (\"f(x).c\")\n"
               "         & Compiler'Switches (\"a)b.c\")\n"
               "         & Q.Compiler'Switches (\"a*.c\")\n"
               "         & Q.Compiler'Switches (\"a?.c\")\n"
               "         & Q.Compiler'Switches (\"a[1].c\");\n"),
      compiler("      for Switches (\"a,b'c&d!e{f}g~h@i]j.c\") use (\"-g\");\n"
               "      for Switches (\"x.c\") use Compiler'Switches (\"a,b'c&d!e{f}g~h@i]j.c\");\n"
               "      for Default_Switches (\"a=b c;|%()*?[\") use (\"-g\");\n"),
      "project P is\n   package Builder is\n      for Switches (\"a=b c;|%()*?[.c\") use (\"-g\");\n"
      "   end Builder;\n   package Linker is\n      for Switches (\"a#b$c\") use (\"-g\");\n"
      "   end Linker;\nend P;\n",
  };
  // Builds the shared tail of each message, for example ", which make cannot read in a rule".
  const auto tail = [](std::string_view where) {
    return ", which make cannot read in " + std::string(where);
  };
  const std::string name = tail("a variable name"), rule = tail("a rule"),
                    reference = tail("a variable reference"),
                    pattern = ", which make expands as a file-name pattern in a rule";
  // Reference columns follow the quote after the referenced name. In "use Compiler'Switches (" the
  // quote is at 51, after "         & Compiler'Switches (" it is at 31, and after
  // "Q.Compiler'Switches (" it is at 33. Texts 5 and 6 expect no message: those characters pass,
  // and only Compiler'Switches indexes are checked.
  Check_Cases_With_Q({
      {texts[0].c_str(),
       {"p.vdx:4:21: Switches index holds \"=\"" + name,
        "p.vdx:5:21: Switches index holds \":\"" + name,
        "p.vdx:7:21: Switches index holds \"#\"" + name,
        "p.vdx:8:21: Switches index holds \"$\"" + name,
        "p.vdx:9:22: Switches index holds a blank" + name,
        "p.vdx:10:21: Switches index holds \"=\"" + name}},
      {texts[1].c_str(),
       {"p.vdx:4:21: Switches index holds \";\"" + rule,
        "p.vdx:5:21: Switches index holds \"|\"" + rule,
        "p.vdx:6:21: Switches index holds \"%\"" + rule,
        "p.vdx:7:21: Switches index holds \"(\"" + reference,
        "p.vdx:8:21: Switches index holds \")\"" + reference,
        "p.vdx:9:21: Switches index holds \"*\"" + pattern,
        "p.vdx:10:21: Switches index holds \"?\"" + pattern,
        "p.vdx:11:21: Switches index holds \"[\"" + pattern}},
      {texts[2].c_str(),
       {"p.vdx:4:21: Switches index holds \"=\"" + name,
        "p.vdx:5:21: Switches index holds \"|\"" + rule}},
      {texts[3].c_str(),
       {"p.vdx:4:51: Switches index holds \"=\"" + name,
        "p.vdx:5:33: Switches index holds a blank" + name}},
      {texts[4].c_str(),
       {"p.vdx:4:51: Switches index holds \";\"" + rule,
        "p.vdx:5:31: Switches index holds \"|\"" + rule,
        "p.vdx:6:31: Switches index holds \"%\"" + rule,
        "p.vdx:7:31: Switches index holds \"(\"" + reference,
        "p.vdx:8:31: Switches index holds \")\"" + reference,
        "p.vdx:9:33: Switches index holds \"*\"" + pattern,
        "p.vdx:10:33: Switches index holds \"?\"" + pattern,
        "p.vdx:11:33: Switches index holds \"[\"" + pattern}},
      {texts[5].c_str(), {}},
      {texts[6].c_str(), {}},
  });
}

// One project with each kind of project-level item, checked for how the items are ordered and
// cross-linked in the tree.
TEST_F(PrjDeclarations, ProjectLevelItemsAreChainedAsTheyAreDeclared) {
  Write("q.vdx", Imported_Q);
  const Node_Ref root = Load_Text(
      "with \"q\";\n"
      "project P is\n"
      "   type Mode is (\"debug\", \"release\");\n"
      "   M : Mode := external (\"MODE\", \"debug\");\n"
      "   for Source_Dirs use (\"src\");\n"
      "   package Compiler is\n"
      "      for Switches use Q.Compiler'Switches;\n"
      "   end Compiler;\n"
      "   package Naming is\n"
      "      for Implementation (\"main\") use \"main.adb\";\n"
      "      for Body (\"util\") use \"util.adb\";\n"
      "   end Naming;\n"
      "   M := \"release\";\n"
      "   case M is\n"
      "      when \"debug\" =>\n"
      "         for Object_Dir use \"debug\";\n"
      "      when others =>\n"
      "   end case;\n"
      "end P;\n");
  // A null root would mean the load failed. Every later check would then dereference nothing, so
  // the test stops here.
  ASSERT_NE(Empty_Node, root);
  // No message at all is expected, not even a warning.
  EXPECT_TRUE(Printed().empty());

  // Items 1 to 7 are, in source order: the type, M, Source_Dirs, Compiler, Naming, the second
  // assignment to M, and the case.
  const Node_Ref items = Project_Items(root);
  const Node_Ref type = Item(items, 1);
  EXPECT_EQ(Prj::Tree::N_STRING_TYPE_DECLARATION, Prj::Tree::Tree_Kind(type));
  EXPECT_EQ(type, Prj::Tree::Project_First_String_Type(root));
  const Node_Ref debug = Prj::Tree::String_Type_First_Literal(type);
  EXPECT_EQ("debug", Text(Prj::Tree::Node_String_Value(debug)));
  EXPECT_EQ("release", Text(Prj::Tree::Node_String_Value(Prj::Tree::Literal_Next(debug))));

  const Node_Ref mode = Item(items, 2);
  EXPECT_EQ(Prj::Tree::N_TYPED_VARIABLE_DECLARATION, Prj::Tree::Tree_Kind(mode));
  EXPECT_EQ(type, Prj::Tree::Variable_String_Type(mode));
  EXPECT_EQ(Value_Kind::SINGLE, Prj::Tree::Node_Value_Kind(mode));

  const Node_Ref dirs = Item(items, 3);
  EXPECT_EQ(Snames::Name_Source_Dirs, Prj::Tree::Node_Name(dirs));
  EXPECT_EQ(Value_Kind::LIST, Prj::Tree::Node_Value_Kind(dirs));

  const Node_Ref compiler = Item(items, 4);
  // The only item in P's Compiler package is the whole-array copy of Q.Compiler'Switches.
  const Node_Ref copy = Item(Prj::Tree::First_Item(compiler), 1);
  // Q is found by the lower-cased name under which projects are registered.
  const Node_Ref q = Prj::Tree::Projects_By_Name::Get(Name("q")).Project_Node;
  EXPECT_EQ(q, Prj::Tree::Attribute_Source_Project(copy));
  EXPECT_EQ(Prj::Tree::Project_First_Package(q), Prj::Tree::Attribute_Source_Package(copy));
  // A whole-array copy keeps its source project and package and carries no expression of its own.
  EXPECT_EQ(Empty_Node, Prj::Tree::Declaration_Expression(copy));
  // The copy is expected to mark its index as ignoring case, while a directly written Naming Body
  // index (checked below) is not.
  EXPECT_TRUE(Prj::Tree::Attribute_Index_Ignores_Case(copy));

  // Both spellings of the body attribute are stored as body.
  const Node_Ref naming = Item(items, 5);
  const Node_Ref main_body = Item(Prj::Tree::First_Item(naming), 1);
  const Node_Ref util_body = Item(Prj::Tree::First_Item(naming), 2);
  EXPECT_EQ(Snames::Name_Body, Prj::Tree::Node_Name(main_body));
  EXPECT_EQ("main", Text(Prj::Tree::Attribute_Index(main_body)));
  EXPECT_EQ(Snames::Name_Body, Prj::Tree::Node_Name(util_body));
  EXPECT_FALSE(Prj::Tree::Attribute_Index_Ignores_Case(util_body));

  // Packages newest first; the redeclared variable is an item only.
  EXPECT_EQ(naming, Prj::Tree::Project_First_Package(root));
  // Packages are put before the chain head, so Naming, declared last, comes first and Compiler
  // follows it.
  EXPECT_EQ(compiler, Prj::Tree::Package_Next(naming));
  EXPECT_EQ(mode, Prj::Tree::Scope_First_Variable(root));
  EXPECT_EQ(Empty_Node, Prj::Tree::Variable_Next(mode));
  // The second assignment to M is its own item node, not the typed declaration, which stays the
  // scope's only variable.
  EXPECT_NE(mode, Item(items, 6));

  // Item 7 is the case construction. Its selector links back through M to the string type.
  const Node_Ref construction = Item(items, 7);
  EXPECT_EQ(Prj::Tree::N_CASE_CONSTRUCTION, Prj::Tree::Tree_Kind(construction));
  EXPECT_EQ(type, Prj::Tree::Variable_String_Type(Prj::Tree::Case_Variable(construction)));
  const Node_Ref when_debug = Prj::Tree::Case_First_Item(construction);
  EXPECT_EQ("debug", Text(Prj::Tree::Node_String_Value(Prj::Tree::Case_Item_First_Choice(when_debug))));
  EXPECT_EQ(Prj::Tree::N_ATTRIBUTE_DECLARATION,
            Prj::Tree::Tree_Kind(Item(Prj::Tree::First_Item(when_debug), 1)));
  const Node_Ref when_others = Prj::Tree::Case_Item_Next(when_debug);
  // "when others" is kept as an alternative with no choice node.
  EXPECT_EQ(Empty_Node, Prj::Tree::Case_Item_First_Choice(when_others));
  EXPECT_EQ(Empty_Node, Prj::Tree::Case_Item_Next(when_others));
  // Nothing follows the case construction.
  EXPECT_EQ(Empty_Node, Item(items, 8));
}

// Reading continues past each rejected declaration, so every fault in the text is reported in
// source order and the root comes back null.
TEST_F(PrjDeclarations, RejectedAndUnchainedDeclarationsKeepOrLoseTheirItems) {
  const Node_Ref root = Load_Text(
      "project P is\n"
      "   for Foo use \"a\";\n"
      "   X := \"first\";\n"
      "   package Foo is\n"
      "      Y := \"in foo\";\n"
      "      for Bar use Y;\n"
      "   end Foo;\n"
      "   type T is (\"a\", \"b\", \"a\");\n"
      "   case X is\n"
      "      when \"a\" =>\n"
      "   end case;\n"
      "end P;\n");
  // Any error makes the whole load give a null root, even though the later items are still read.
  EXPECT_EQ(Empty_Node, root);
  EXPECT_EQ((std::vector<std::string>{
                "p.vdx:2:08: undefined attribute \"foo\"",
                "p.vdx:4:12: warning: \"foo\" is not an allowed package name",
                "p.vdx:6:11: undefined attribute \"bar\"",
                "p.vdx:8:25: duplicate value \"a\" in type",
                "p.vdx:9:09: variable \"x\" is not typed",
                "p.vdx:10:12: illegal case label \"a\"",
            }),
            Printed());
}

// Three assignments to X, the first of which fails to resolve.
TEST_F(PrjDeclarations, VariableTakesTheKindOfItsFirstDefinedRedeclaration) {
  const Node_Ref root = Load_Text(
      "project P is\n"
      "   X := Unknown;\n"
      "   X := (\"a\");\n"
      "   X := (\"b\");\n"
      "end P;\n");
  // The unresolved reference is the only message: the later list assignments raise no kind
  // conflict with each other.
  EXPECT_EQ(Empty_Node, root);
  EXPECT_EQ(std::vector<std::string>{"p.vdx:2:09: unknown variable \"Unknown\""}, Printed());
  const Node_Ref x = Prj::Tree::Scope_First_Variable(Prj::Tree::Projects_By_Name::Get(Name("p")).Project_Node);
  // X takes LIST from the assignment `X := ("a")`, since the failed first assignment fixed no
  // kind.
  EXPECT_EQ(Value_Kind::LIST, Prj::Tree::Node_Value_Kind(x));
  // The three assignments leave one variable node in the chain, not three.
  EXPECT_EQ(Empty_Node, Prj::Tree::Variable_Next(x));
}

// P declares V at project level and in its package Naming, and it imports a project also called
// Naming, to see which declaration each reference reaches.
TEST_F(PrjDeclarations, ReferencesFindTheNearestDeclaration) {
  Write("q.vdx",
        "project Q is\n"
        "   V := \"q\";\n"
        "   package Compiler is\n"
        "      V := (\"q compiler\");\n"
        "   end Compiler;\n"
        "end Q;\n");
  // V here is a list, while P's package Naming declares V as a single string. The value kind of
  // Project_Wins therefore shows which of the two was reached.
  Write("naming.vdx", "project Naming is\n   V := (\"project naming\");\nend Naming;\n");
  // P_Level is assigned at project level only after the package that reads it.
  const Node_Ref root = Load_Text(
      "with \"q\", \"naming\";\n"
      "project P is\n"
      "   V := \"p\";\n"
      "   package Naming is\n"
      "      V := \"p naming\";\n"
      "      In_Package := V;\n"
      "      Outer := P_Level;\n"
      "   end Naming;\n"
      "   P_Level := \"p level\";\n"
      "   Own := V;\n"
      "   Of_Q := Q.V;\n"
      "   Of_Q_Compiler := Q.Compiler.V;\n"
      "   Project_Wins := Naming.V;\n"
      "end P;\n");
  // P_Level is declared after its use in the package.
  EXPECT_EQ(std::vector<std::string>{"p.vdx:7:16: unknown variable \"P_Level\""}, Printed());
  // The single error makes the root null, but the projects stay registered and can be inspected
  // below.
  EXPECT_EQ(Empty_Node, root);

  const Node_Ref p = Prj::Tree::Projects_By_Name::Get(Name("p")).Project_Node;
  const Node_Ref q = Prj::Tree::Projects_By_Name::Get(Name("q")).Project_Node;
  const Node_Ref naming_project = Prj::Tree::Projects_By_Name::Get(Name("naming")).Project_Node;
  // P's only package is Naming.
  const Node_Ref package = Prj::Tree::Project_First_Package(p);
  // Variable names are stored in lower case, so the lookup compares against lower-cased text. The
  // result is the operand of the first term of that variable's expression.
  auto reference_of = [](Node_Ref scope, const char* variable) {
    Node_Ref declaration = Prj::Tree::Scope_First_Variable(scope);
    while (Text(Prj::Tree::Node_Name(declaration)) != variable) declaration = Prj::Tree::Variable_Next(declaration);
    return Prj::Tree::Term_Operand(Prj::Tree::Expression_First_Term(Prj::Tree::Declaration_Expression(declaration)));
  };

  // A bare V inside the package resolves in the package scope, with neither a project nor a
  // package recorded on the reference.
  const Node_Ref in_package = reference_of(package, "in_package");
  EXPECT_EQ(Empty_Node, Prj::Tree::Referenced_Project(in_package));
  EXPECT_EQ(Empty_Node, Prj::Tree::Reference_Package(in_package));
  EXPECT_EQ(Value_Kind::SINGLE, Prj::Tree::Node_Value_Kind(in_package));

  const Node_Ref of_q = reference_of(p, "of_q");
  EXPECT_EQ(q, Prj::Tree::Referenced_Project(of_q));
  // Q.Compiler.V records both Q and Q's only package, and takes the list kind of Q's compiler
  // variable.
  const Node_Ref of_q_compiler = reference_of(p, "of_q_compiler");
  EXPECT_EQ(q, Prj::Tree::Referenced_Project(of_q_compiler));
  EXPECT_EQ(Prj::Tree::Project_First_Package(q), Prj::Tree::Reference_Package(of_q_compiler));
  EXPECT_EQ(Value_Kind::LIST, Prj::Tree::Node_Value_Kind(of_q_compiler));
  // Naming.V goes to the imported project Naming, not to P's package of that name: no package is
  // recorded, and the kind is LIST.
  const Node_Ref project_wins = reference_of(p, "project_wins");
  EXPECT_EQ(naming_project, Prj::Tree::Referenced_Project(project_wins));
  EXPECT_EQ(Empty_Node, Prj::Tree::Reference_Package(project_wins));
  EXPECT_EQ(Value_Kind::LIST, Prj::Tree::Node_Value_Kind(project_wins));
}

// Body is also a reserved word, and here it names the attribute on both sides of a whole-array
// copy.
TEST_F(PrjDeclarations, WholeArrayCopyOfBodyNamesTheReservedWord) {
  Write("q.vdx",
        "project Q is\n"
        "   package Naming is\n"
        "      for Body (\"main\") use \"main.adb\";\n"
        "   end Naming;\n"
        "end Q;\n");
  const Node_Ref root = Load_Text(
      "with \"q\";\n"
      "project P is\n"
      "   package Naming is\n"
      "      for Body use Q.Naming'Body;\n"
      "   end Naming;\n"
      "end P;\n");
  // The copy must be accepted silently, with a non-null root and no message.
  EXPECT_NE(Empty_Node, root);
  EXPECT_TRUE(Printed().empty());
}

// Nesting past Max_Item_Depth must stop with one first message and leave the label stack empty.
TEST_F(PrjDeclarations, DeepNestingEndsWithOneError) {
  std::string text = "project P is\n   type T is (\"a\");\n   X : T := \"a\";\n";
  for (int i = 0; i < 150; ++i) text += "case X is when \"a\" =>\n";
  text += "end P;\n";
  EXPECT_EQ(Empty_Node, Load_Text(text));
  ASSERT_FALSE(Printed().empty());
  EXPECT_EQ("p.vdx:104:01: declarations nested too deeply", Printed().front());
  // The case labels pushed by the refused nesting must all be popped again.
  EXPECT_EQ(0, Prj::Strt::Open_Labels_Start);

  // Clears state left by the first load before the second text is read.
  Start_Afresh();
  std::string packages = "project P is\n";
  // 150 packages nested inside each other. Only that some message is printed is asserted.
  for (int i = 0; i < 150; ++i) packages += "package Naming is\n";
  packages += "end P;\n";
  EXPECT_EQ(Empty_Node, Load_Text(packages));
  ASSERT_FALSE(Printed().empty());
}

// The filter names the packages whose undefined attributes stay errors.
TEST_F(PrjDeclarations, PackageFilterTurnsUndefinedAttributesIntoWarnings) {
  Write("p.vdx",
        "project P is\n"
        "   package Naming is\n"
        "      for Foo use \"a\";\n"
        "   end Naming;\n"
        "   package Compiler is\n"
        "      for Foo use \"a\";\n"
        "   end Compiler;\n"
        "   for Foo use \"a\";\n"
        "end P;\n");
  const std::vector<std::string> filter{"naming"};
  // The load goes through the tree loader directly rather than Load_Text, so that the filter can
  // be passed. The errors that remain still make the result null.
  EXPECT_EQ(Empty_Node, Prj::Part::Load_Project_Tree(Dir() + "/p.vdx", true, &filter, false));
  EXPECT_EQ((std::vector<std::string>{"p.vdx:3:11: undefined attribute \"foo\"",
                                      "p.vdx:6:11: warning: undefined attribute \"foo\"",
                                      "p.vdx:8:08: undefined attribute \"foo\""}),
            Printed());
}

}  // namespace
