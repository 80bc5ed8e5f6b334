// Names that reach a project through a with clause which, inside an
// extension, refers to a project extending the one its file declares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser_test_support.h"
#include "prj_lookup.h"
#include "prj_tree.h"

namespace {

using Parser_Test_Support::Name;
using Parser_Test_Support::Text;
using Prj::Tree::Empty_Node;
using Prj::Tree::Node_Ref;

// Base declares a variable, an attribute and two packages; Y imports it and
// Main extends Y while importing Ext, so that Y's clause for "base" refers
// to Ext.
constexpr const char* Base_File =
    "project Base is\n"
    "   X := \"b\";\n"
    "   for Object_Dir use \"bobj\";\n"
    "   package Compiler is\n"
    "      S := \"-b\";\n"
    "      for Default_Switches (\"c\") use (\"-O1\");\n"
    "   end Compiler;\n"
    "   package Naming is\n"
    "      for Body_Suffix (\"c\") use \".cpp\";\n"
    "   end Naming;\n"
    "end Base;\n";
constexpr const char* Main_File = "with \"ext\";\nproject Main extends \"y\" is\nend Main;\n";

class PrjLookup : public Parser_Test_Support::Parser_Test {
 protected:
  // Writes the tree with Ext's items and Y's items, loads Main in a freshly
  // started program and gives Y (0 when the load failed).
  Node_Ref Load_Tree(const std::string& ext_items, const std::string& y_items) {
    Start_Afresh();
    Write("base.vdx", Base_File);
    Write("ext.vdx", "project Ext extends \"base\" is\n" + ext_items + "end Ext;\n");
    Write("y.vdx", "with \"base\";\nproject Y is\n" + y_items + "end Y;\n");
    Write("main.vdx", Main_File);
    if (Load("main.vdx") == Empty_Node) return Empty_Node;
    return Project("y");
  }

  static Node_Ref Project(const char* name) {
    return Prj::Tree::Projects_By_Name::Get(Name(name)).Project_Node;
  }

  // The first package of the project's items, as written.
  static Node_Ref First_Package_Item(Node_Ref project) {
    for (Node_Ref item = Prj::Tree::First_Item(Prj::Tree::Project_Declaration_Node(project));
         item != Empty_Node; item = Prj::Tree::Item_Next(item)) {
      const Node_Ref declaration = Prj::Tree::Item_Declaration(item);
      if (Prj::Tree::Tree_Kind(declaration) == Prj::Tree::N_PACKAGE_DECLARATION) return declaration;
    }
    return Empty_Node;
  }
};

TEST_F(PrjLookup, RedirectedNameTakesEachThingFromTheNearestProjectDeclaringIt) {
  struct Case {
    const char* ext_items;  // what Ext declares of its own
    const char* reference;  // Y's variable V := this
    const char* project;    // the project the reference is taken from
  };
  const std::vector<Case> cases = {
      {"", "Base.X", "base"},
      {"   X := \"e\";\n", "Base.X", "ext"},
      {"", "Base.Compiler.S", "base"},
      {"   package Compiler is\n      S := \"-e\";\n   end Compiler;\n", "Base.Compiler.S", "ext"},
      {"", "Base'Object_Dir", "base"},
      {"   for Object_Dir use \"eobj\";\n", "Base'Object_Dir", "ext"},
      // A clause in one alternative of a case construction declares it too.
      {"   type T is (\"a\", \"b\");\n   M : T := external (\"M\", \"a\");\n"
       "   case M is\n      when \"a\" => for Object_Dir use \"eobj\";\n"
       "      when others =>\n   end case;\n",
       "Base'Object_Dir", "ext"},
      {"", "Base.Compiler'Default_Switches (\"c\")", "base"},
      // A package is taken whole: Ext's Compiler, whatever it declares.
      {"   package Compiler is\n   end Compiler;\n", "Base.Compiler'Default_Switches (\"c\")", "ext"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ext_items) + c.reference);
    const Node_Ref y = Load_Tree(c.ext_items, std::string("   V := ") + c.reference + ";\n");
    EXPECT_EQ(std::vector<std::string>{}, Printed());
    ASSERT_NE(Empty_Node, y);
    ASSERT_EQ(Project("ext"), Prj::Tree::Referenced_Project(Prj::Tree::Project_First_Import(y)));
    const Node_Ref expression = Prj::Tree::Declaration_Expression(Prj::Tree::Scope_First_Variable(y));
    const Node_Ref reference = Prj::Tree::Term_Operand(Prj::Tree::Expression_First_Term(expression));
    const Node_Ref from = Project(c.project);
    EXPECT_EQ(from, Prj::Tree::Referenced_Project(reference));
    const Node_Ref package = Prj::Tree::Reference_Package(reference);
    if (package != Empty_Node) {
      EXPECT_EQ(Prj::Lookup::Package_Named(from, Name("compiler")), package);
    }
  }
}

TEST_F(PrjLookup, RenamesAndWholeArrayCopiesThroughARedirectedName) {
  const Node_Ref y = Load_Tree(
      "   package Naming is\n      for Body_Suffix (\"c\") use \".cxx\";\n   end Naming;\n",
      "   package Compiler renames Base.Compiler;\n"
      "   package Naming is\n      for Body_Suffix use Base.Naming'Body_Suffix;\n   end Naming;\n");
  EXPECT_EQ(std::vector<std::string>{}, Printed());
  ASSERT_NE(Empty_Node, y);
  // Only Base declares Compiler; Ext's Naming stands in for Base's.
  const Node_Ref compiler = First_Package_Item(y);
  EXPECT_EQ(Project("base"), Prj::Tree::Package_Renamed_Project(compiler));
  const Node_Ref naming = Prj::Lookup::Package_Named(y, Name("naming"));
  const Node_Ref copy = Prj::Tree::Item_Declaration(Prj::Tree::First_Item(naming));
  EXPECT_EQ(Project("ext"), Prj::Tree::Attribute_Source_Project(copy));
  EXPECT_EQ(Prj::Lookup::Package_Named(Project("ext"), Name("naming")),
            Prj::Tree::Attribute_Source_Package(copy));
}

TEST_F(PrjLookup, RedirectedNameStillReportsWhatNoProjectDeclares) {
  struct Case {
    const char* y_items;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"   V := Base.Nope;\n", {"y.vdx:3:14: unknown variable \"Nope\""}},
      {"   V := Base.Linker.S;\n", {"y.vdx:3:14: unknown package \"Linker\""}},
      {"   V := Base.Linker'Default_Switches (\"c\");\n",
       {"y.vdx:3:14: package \"Linker\" not declared in project \"Base\""}},
      {"   package Linker renames Base.Linker;\n",
       {"y.vdx:3:32: \"linker\" is not a package declared by the project"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y_items);
    EXPECT_EQ(Empty_Node, Load_Tree("", c.y_items));
    EXPECT_EQ(c.expected, Printed());
  }
}

// Only the name that the clause's file declares reaches through it: Main's
// own clause names Ext, and an extension further down is not Y's to name.
TEST_F(PrjLookup, OtherNamesOfTheChainDoNotResolve) {
  Start_Afresh();
  Write("base.vdx", Base_File);
  Write("ext.vdx", "project Ext extends \"base\" is\nend Ext;\n");
  Write("y.vdx", "with \"base\";\nproject Y is\n   V := Base.X;\nend Y;\n");
  Write("main.vdx", "with \"ext\";\nproject Main extends \"y\" is\n   V := Base.X;\nend Main;\n");
  EXPECT_EQ(Empty_Node, Load("main.vdx"));
  EXPECT_EQ(std::vector<std::string>{"main.vdx:3:09: unknown package or project \"Base\""}, Printed());

  Start_Afresh();
  Write("ext2.vdx", "project Ext2 extends \"ext\" is\nend Ext2;\n");
  Write("y.vdx", "with \"base\";\nproject Y is\n   V := Ext.X;\n   W := Base.X;\nend Y;\n");
  Write("main.vdx", "with \"ext2\";\nproject Main extends \"y\" is\nend Main;\n");
  EXPECT_EQ(Empty_Node, Load("main.vdx"));
  EXPECT_EQ(std::vector<std::string>{"y.vdx:3:09: unknown package or project \"Ext\""}, Printed());
}

}  // namespace
