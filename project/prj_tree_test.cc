// Tests of the project tree: node creation, the checked accessors, project
// lookup through imports, the table of projects by name and the hashes.
#include "prj_tree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "namet.h"
#include "prj_com.h"
#include "project_test_support.h"
#include "snames.h"
#include "types.h"

namespace Prj::Tree {
namespace {

// Fixture that starts every project unit afresh for each test, so node numbering starts again at
// 1.
class PrjTree : public testing::Test {
 protected:
  void SetUp() override { Project_Test_Support::Start_Up_Project_Units(); }
};

using Common_Test::Name;

// The internal-error text `action` raises, or "" when it raises none.
template <typename Action>
std::string Failure_Of(Action action) {
  // The action is run once. Only Types::Internal_Error is caught and turned into its message; any
  // other exception propagates out of the test.
  try {
    action();
  } catch (const Types::Internal_Error& error) {
    return error.Message;
  }
  return "";
}

// A value to write through a setter that differs from every default.
template <typename T>
T Sample(Node_Ref node);
// A node's kind read back from the node itself. Writing it through Set_Tree_Kind leaves the node a
// kind its own accessors accept.
template <>
Tree_Node_Kind Sample<Tree_Node_Kind>(Node_Ref node) { return Tree_Kind(node); }
// The node reference plus 7 differs from Empty_Node and from any default position or index. For
// node 3 the sample is 10.
template <>
int32_t Sample<int32_t>(Node_Ref node) { return node + 7; }  // positions, links, indexes
template <>
Prj::Value_Kind Sample<Prj::Value_Kind>(Node_Ref) { return Prj::Value_Kind::LIST; }
template <>
bool Sample<bool>(Node_Ref) { return true; }

// Names and node references are both int32_t; a name is written as a name.
template <typename T>
T Sample_Of(Node_Ref node, bool is_name) {
  // Names and node references share the int32_t type. When the field is a name, a known name is
  // written instead of an arbitrary number.
  if constexpr (std::is_same_v<T, int32_t>) {
    if (is_name) return Snames::Name_Ada;
  }
  return Sample<T>(node);
}

// One accessor under test. It holds the kinds the accessor accepts, the internal-error texts its
// getter and setter raise on any other kind, and callbacks that run the getter, or that write a
// sample and read it back.
struct Accessor_Case {
  std::string_view Name;
  Kind_Set Kinds;
  std::string_view Getter_Check;
  std::string_view Setter_Check;  // "" for a getter without a plain setter
  void (*Get)(Node_Ref);
  // This callback is null when the accessor has no plain setter. Its kind checks are then tested
  // through the getter only.
  void (*Set_And_Check)(Node_Ref);  // writes a sample, reads it back
};

// Expands one accessor row into an Accessor_Case. The type name is compared as text to decide
// whether the sample must be a name, and the setter's value is checked through the matching
// getter.
#define PRJ_TREE_ACCESSOR(getter, setter, type, field, kinds, getter_check, setter_check) \
  {#getter, kinds, getter_check, setter_check,                                           \
   [](Node_Ref n) { (void)getter(n); },                                                  \
   [](Node_Ref n) {                                                                      \
     type value = Sample_Of<type>(n, std::string_view(#type) == "Namet::Name_Ref");      \
     setter(n, value);                                                                   \
     EXPECT_EQ(getter(n), value) << #getter;                                             \
   }},
// A getter-only row, which leaves the setter check empty and the round-trip callback null.
#define PRJ_TREE_GETTER(getter, type, field, kinds, getter_check) \
  {#getter, kinds, getter_check, "", [](Node_Ref n) { (void)getter(n); }, nullptr},

// Built from the same row file that generates the accessors, so it lists exactly the generated
// getters and setters.
const std::vector<Accessor_Case> Regular_Accessors = {
#include "prj_tree_accessors.inc"
};

// Every row of the table that generates the accessors, written out here
// rather than taken from it, so that a wrong row there fails: the kinds each
// accessor accepts as the tree's documentation lists them, and its own texts.
#define PRJ_TREE_GETTER(getter, type, field, kinds, getter_check) \
  {#getter, kinds, getter_check, "", [](Node_Ref n) { (void)getter(n); }, nullptr},
// The field column is ignored here but kept so that each row mirrors the generator's row. Several
// accessors share a field, for example Link_1, across different kinds.
const std::vector<Accessor_Case> Written_Out_Accessors = {
    PRJ_TREE_ACCESSOR(Tree_Kind, Set_Tree_Kind, Tree_Node_Kind, Tree_Kind, Any_Kind,
                      "prj-tree:1320", "prj-tree:2310")
    PRJ_TREE_ACCESSOR(Node_Location, Set_Node_Location, Sinput::Position, Source_Pos, Any_Kind,
                      "prj-tree:985", "prj-tree:2040")
    PRJ_TREE_ACCESSOR(Node_Name, Set_Node_Name, Namet::Name_Ref, Node_Name, Any_Kind,
                      "prj-tree:1005", "prj-tree:2050")
    PRJ_TREE_ACCESSOR(Node_Value_Kind, Set_Node_Value_Kind, Prj::Value_Kind, Value_Kind,
                      Kinds_Of({N_LITERAL_STRING, N_ATTRIBUTE_DECLARATION, N_VARIABLE_DECLARATION,
                                N_TYPED_VARIABLE_DECLARATION, N_PACKAGE_DECLARATION, N_EXPRESSION,
                                N_TERM, N_VARIABLE_REFERENCE, N_ATTRIBUTE_REFERENCE}),
                      "prj-tree:1094", "prj-tree:2061")
    PRJ_TREE_ACCESSOR(Node_Path, Set_Node_Path, Namet::Name_Ref, File_Path,
                      Kinds_Of({N_PROJECT, N_WITH_CLAUSE}), "prj-tree:1027", "prj-tree:2072")
    PRJ_TREE_ACCESSOR(Node_String_Value, Set_Node_String_Value, Namet::Name_Ref, Text_Value,
                      Kinds_Of({N_WITH_CLAUSE, N_LITERAL_STRING, N_COMMENT}), "prj-tree:1038",
                      "prj-tree:2083")
    PRJ_TREE_ACCESSOR(Project_Directory, Set_Project_Directory, Namet::Name_Ref, Project_Dir,
                      Kinds_Of({N_PROJECT}), "prj-tree:1227", "prj-tree:2262")
    PRJ_TREE_ACCESSOR(Project_Extended_Path, Set_Project_Extended_Path, Namet::Name_Ref, Text_Value,
                      Kinds_Of({N_PROJECT}), "prj-tree:1238", "prj-tree:2273")
    PRJ_TREE_ACCESSOR(Project_First_Import, Set_Project_First_Import, Node_Ref, Link_1,
                      Kinds_Of({N_PROJECT}), "prj-tree:873", "prj-tree:1862")
    PRJ_TREE_ACCESSOR(Project_Declaration_Node, Set_Project_Declaration_Node, Node_Ref, Link_2,
                      Kinds_Of({N_PROJECT}), "prj-tree:1216", "prj-tree:2251")
    PRJ_TREE_ACCESSOR(Project_First_String_Type, Set_Project_First_String_Type, Node_Ref, Link_3,
                      Kinds_Of({N_PROJECT}), "prj-tree:884", "prj-tree:1873")
    PRJ_TREE_ACCESSOR(Project_First_Package, Set_Project_First_Package, Node_Ref, First_Pkg,
                      Kinds_Of({N_PROJECT}), "prj-tree:862", "prj-tree:1851")
    PRJ_TREE_ACCESSOR(Scope_First_Variable, Set_Scope_First_Variable, Node_Ref, First_Var,
                      Kinds_Of({N_PROJECT, N_PACKAGE_DECLARATION}), "prj-tree:895", "prj-tree:1884")
    PRJ_TREE_GETTER(Project_Extends_All, bool, Mark_2, Kinds_Of({N_PROJECT}), "prj-tree:906")
    PRJ_TREE_ACCESSOR(Import_Next, Set_Import_Next, Node_Ref, Link_2, Kinds_Of({N_WITH_CLAUSE}),
                      "prj-tree:1060", "prj-tree:2105")
    PRJ_TREE_GETTER(Import_Project_Unless_Limited, Node_Ref, Link_3, Kinds_Of({N_WITH_CLAUSE}),
                    "prj-tree:1049")
    PRJ_TREE_GETTER(Referenced_Project, Node_Ref, Link_1,
                    Kinds_Of({N_WITH_CLAUSE, N_VARIABLE_REFERENCE, N_ATTRIBUTE_REFERENCE}),
                    "prj-tree:1194")
    PRJ_TREE_ACCESSOR(Declaration_Extended_Project, Set_Declaration_Extended_Project, Node_Ref,
                      Link_2, Kinds_Of({N_PROJECT_DECLARATION}), "prj-tree:758", "prj-tree:1741")
    PRJ_TREE_ACCESSOR(Declaration_Extending_Project, Set_Declaration_Extending_Project, Node_Ref,
                      Link_3, Kinds_Of({N_PROJECT_DECLARATION}), "prj-tree:769", "prj-tree:1752")
    PRJ_TREE_ACCESSOR(Item_Declaration, Set_Item_Declaration, Node_Ref, Link_1,
                      Kinds_Of({N_DECLARATIVE_ITEM}), "prj-tree:780", "prj-tree:1763")
    PRJ_TREE_ACCESSOR(Item_Next, Set_Item_Next, Node_Ref, Link_2, Kinds_Of({N_DECLARATIVE_ITEM}),
                      "prj-tree:791", "prj-tree:1774")
    PRJ_TREE_ACCESSOR(Package_Renamed_Project, Set_Package_Renamed_Project, Node_Ref, Link_1,
                      Kinds_Of({N_PACKAGE_DECLARATION}), "prj-tree:1143", "prj-tree:2178")
    PRJ_TREE_ACCESSOR(Package_Next, Set_Package_Next, Node_Ref, Link_3,
                      Kinds_Of({N_PACKAGE_DECLARATION}), "prj-tree:1154", "prj-tree:2189")
    PRJ_TREE_ACCESSOR(Package_Catalogue_Index, Set_Package_Catalogue_Index, int32_t, Catalogue_Pkg,
                      Kinds_Of({N_PACKAGE_DECLARATION}), "prj-tree:1165", "prj-tree:2200")
    PRJ_TREE_ACCESSOR(String_Type_First_Literal, Set_String_Type_First_Literal, Node_Ref, Link_1,
                      Kinds_Of({N_STRING_TYPE_DECLARATION}), "prj-tree:1260", "prj-tree:2284")
    PRJ_TREE_ACCESSOR(String_Type_Next, Set_String_Type_Next, Node_Ref, Link_2,
                      Kinds_Of({N_STRING_TYPE_DECLARATION}), "prj-tree:1271", "prj-tree:2295")
    PRJ_TREE_ACCESSOR(Literal_Next, Set_Literal_Next, Node_Ref, Link_1,
                      Kinds_Of({N_LITERAL_STRING}), "prj-tree:1082", "prj-tree:2127")
    PRJ_TREE_ACCESSOR(Declaration_Expression, Set_Declaration_Expression, Node_Ref, Link_1,
                      Kinds_Of({N_ATTRIBUTE_DECLARATION, N_TYPED_VARIABLE_DECLARATION,
                                N_VARIABLE_DECLARATION}),
                      "prj-tree:747", "prj-tree:1730")
    PRJ_TREE_ACCESSOR(Attribute_Index, Set_Attribute_Index, Namet::Name_Ref, Text_Value,
                      Kinds_Of({N_ATTRIBUTE_DECLARATION, N_ATTRIBUTE_REFERENCE}), "prj-tree:631",
                      "prj-tree:1614")
    PRJ_TREE_ACCESSOR(Attribute_Index_Ignores_Case, Set_Attribute_Index_Ignores_Case, bool, Mark_1,
                      Kinds_Of({N_ATTRIBUTE_DECLARATION, N_ATTRIBUTE_REFERENCE}), "prj-tree:642",
                      "prj-tree:1625")
    PRJ_TREE_ACCESSOR(Attribute_Source_Project, Set_Attribute_Source_Project, Node_Ref, Link_2,
                      Kinds_Of({N_ATTRIBUTE_DECLARATION}), "prj-tree:653", "prj-tree:1636")
    PRJ_TREE_ACCESSOR(Attribute_Source_Package, Set_Attribute_Source_Package, Node_Ref, Link_3,
                      Kinds_Of({N_ATTRIBUTE_DECLARATION}), "prj-tree:664", "prj-tree:1647")
    PRJ_TREE_ACCESSOR(Variable_Next, Set_Variable_Next, Node_Ref, Link_3,
                      Kinds_Of({N_TYPED_VARIABLE_DECLARATION, N_VARIABLE_DECLARATION}),
                      "prj-tree:1386", "prj-tree:2409")
    PRJ_TREE_ACCESSOR(Expression_First_Term, Set_Expression_First_Term, Node_Ref, Link_1,
                      Kinds_Of({N_EXPRESSION}), "prj-tree:802", "prj-tree:1785")
    PRJ_TREE_ACCESSOR(Expression_Next, Set_Expression_Next, Node_Ref, Link_2,
                      Kinds_Of({N_EXPRESSION}), "prj-tree:813", "prj-tree:1796")
    PRJ_TREE_ACCESSOR(Term_Operand, Set_Term_Operand, Node_Ref, Link_1, Kinds_Of({N_TERM}),
                      "prj-tree:1293", "prj-tree:2332")
    PRJ_TREE_ACCESSOR(Term_Next, Set_Term_Next, Node_Ref, Link_2, Kinds_Of({N_TERM}),
                      "prj-tree:1304", "prj-tree:2343")
    PRJ_TREE_ACCESSOR(List_First_Expression, Set_List_First_Expression, Node_Ref, Link_1,
                      Kinds_Of({N_LITERAL_STRING_LIST}), "prj-tree:1071", "prj-tree:2116")
    PRJ_TREE_ACCESSOR(Reference_Package, Set_Reference_Package, Node_Ref, Link_2,
                      Kinds_Of({N_VARIABLE_REFERENCE, N_ATTRIBUTE_REFERENCE}), "prj-tree:1205",
                      "prj-tree:2240")
    PRJ_TREE_ACCESSOR(External_Name_Expression, Set_External_Name_Expression, Node_Ref, Link_1,
                      Kinds_Of({N_EXTERNAL_VALUE}), "prj-tree:824", "prj-tree:1807")
    PRJ_TREE_ACCESSOR(External_Default, Set_External_Default, Node_Ref, Link_2,
                      Kinds_Of({N_EXTERNAL_VALUE}), "prj-tree:835", "prj-tree:1818")
    PRJ_TREE_ACCESSOR(Case_Variable, Set_Case_Variable, Node_Ref, Link_1,
                      Kinds_Of({N_CASE_CONSTRUCTION}), "prj-tree:697", "prj-tree:1680")
    PRJ_TREE_ACCESSOR(Case_First_Item, Set_Case_First_Item, Node_Ref, Link_2,
                      Kinds_Of({N_CASE_CONSTRUCTION}), "prj-tree:675", "prj-tree:1658")
    PRJ_TREE_ACCESSOR(Case_Item_First_Choice, Set_Case_Item_First_Choice, Node_Ref, Link_1,
                      Kinds_Of({N_CASE_ITEM}), "prj-tree:686", "prj-tree:1669")
    PRJ_TREE_ACCESSOR(Case_Item_Next, Set_Case_Item_Next, Node_Ref, Link_3, Kinds_Of({N_CASE_ITEM}),
                      "prj-tree:708", "prj-tree:1691")
    PRJ_TREE_GETTER(Comment_After_Blank_Line, bool, Mark_1, Kinds_Of({N_COMMENT}), "prj-tree:719")
    PRJ_TREE_GETTER(Comment_Before_Blank_Line, bool, Mark_2, Kinds_Of({N_COMMENT}), "prj-tree:741")
    PRJ_TREE_ACCESSOR(Comment_Next, Set_Comment_Next, Node_Ref, Zones_Link, Kinds_Of({N_COMMENT}),
                      "prj-tree:730", "prj-tree:1713")
};
#undef PRJ_TREE_GETTER
#undef PRJ_TREE_ACCESSOR

// The accessors written by hand, with the kinds each accepts.
const std::vector<Accessor_Case> Irregular_Accessors = {
    {"Mark_Project_Extends_All", Kinds_Of({N_PROJECT}), "prj-tree:1895", "",
     [](Node_Ref n) { Mark_Project_Extends_All(n); }, nullptr},
    {"Set_Referenced_Project",
     Kinds_Of({N_WITH_CLAUSE, N_VARIABLE_REFERENCE, N_ATTRIBUTE_REFERENCE}), "prj-tree:2229", "",
     [](Node_Ref n) { Set_Referenced_Project(n, 1, false); }, nullptr},
    {"First_Item", Kinds_Of({N_PROJECT_DECLARATION, N_PACKAGE_DECLARATION, N_CASE_ITEM}),
     "prj-tree:846", "prj-tree:1829", [](Node_Ref n) { (void)First_Item(n); },
     [](Node_Ref n) {
       // First_Item has no single field or type in the row file, so its round trip is written by
       // hand with the same node-plus-7 sample.
       Set_First_Item(n, n + 7);
       EXPECT_EQ(First_Item(n), n + 7);
     }},
    {"Variable_String_Type", Kinds_Of({N_TYPED_VARIABLE_DECLARATION, N_VARIABLE_REFERENCE}),
     "prj-tree:1375", "prj-tree:2398", [](Node_Ref n) { (void)Variable_String_Type(n); },
     [](Node_Ref n) {
       // Set_Variable_String_Type accepts only a string type declaration as its value, so this
       // round trip creates one instead of writing an arbitrary number.
       Node_Ref string_type = Create_Node(N_STRING_TYPE_DECLARATION);
       Set_Variable_String_Type(n, string_type);
       EXPECT_EQ(Variable_String_Type(n), string_type);
     }},
    {"End_Of_Line_Comment", Any_Kind, "prj-tree:949", "",
     [](Node_Ref n) { (void)End_Of_Line_Comment(n); }, nullptr},
    {"First_Comment_Before", Any_Kind, "prj-tree:927", "prj-tree:1917",
     [](Node_Ref n) { (void)First_Comment_Before(n); }, nullptr},
    {"First_Comment_After", Any_Kind, "prj-tree:938", "prj-tree:1928",
     [](Node_Ref n) { (void)First_Comment_After(n); }, nullptr},
    {"First_Comment_Before_End", Any_Kind, "prj-tree:960", "prj-tree:1939",
     [](Node_Ref n) { (void)First_Comment_Before_End(n); }, nullptr},
    {"First_Comment_After_End", Any_Kind, "prj-tree:971", "prj-tree:1950",
     [](Node_Ref n) { (void)First_Comment_After_End(n); }, nullptr},
};

// Kind_Set is a bit mask indexed by the kind's enumerator value. For example, a set holding only
// kind 3 has bit 3 set.
bool Accepts(const Accessor_Case& c, Tree_Node_Kind kind) {
  return (c.Kinds >> static_cast<int>(kind)) & 1;
}

// Create_Node numbers nodes from 1, which leaves 0 for Empty_Node. Its value kind defaults to
// UNDEFINED unless it is passed.
TEST_F(PrjTree, CreateNodeCountsFromOneWithEveryFieldAtItsDefault) {
  Node_Ref first = Create_Node(N_PROJECT);
  Node_Ref second = Create_Node(N_TERM, Prj::Value_Kind::SINGLE);
  EXPECT_EQ(1, first);
  EXPECT_EQ(2, second);

  EXPECT_EQ(N_PROJECT, Tree_Kind(first));
  EXPECT_EQ(Sinput::No_Position, Node_Location(first));
  EXPECT_EQ(Namet::Null_Name, Node_Name(first));
  EXPECT_EQ(Namet::Null_Name, Node_Path(first));
  EXPECT_EQ(Namet::Null_Name, Project_Directory(first));
  EXPECT_EQ(Namet::Null_Name, Project_Extended_Path(first));
  EXPECT_EQ(Empty_Node, Project_First_Import(first));
  EXPECT_EQ(Empty_Node, Project_Declaration_Node(first));
  EXPECT_EQ(Empty_Node, Project_First_String_Type(first));
  EXPECT_EQ(Empty_Node, Project_First_Package(first));
  EXPECT_EQ(Empty_Node, Scope_First_Variable(first));
  EXPECT_FALSE(Project_Extends_All(first));
  EXPECT_EQ(Empty_Node, First_Comment_Before(first));
  // A fresh node reads as having no before comments and no end-of-line comment, with no error
  // raised, because these comment accessors accept any kind.
  EXPECT_EQ(Namet::Null_Name, End_Of_Line_Comment(first));

  EXPECT_EQ(N_TERM, Tree_Kind(second));
  EXPECT_EQ(Prj::Value_Kind::SINGLE, Node_Value_Kind(second));
  EXPECT_EQ(Prj::Value_Kind::UNDEFINED, Node_Value_Kind(Create_Node(N_EXPRESSION)));
}

// Each accessor is checked in three ways: against Empty_Node, against one node of every kind, and,
// where a setter exists, through a write and read back. A kind outside the accessor's set must
// raise exactly the text listed in its row.
TEST_F(PrjTree, EachAccessorAcceptsItsKindsAndFailsWithItsOwnTextOtherwise) {
  std::vector<Accessor_Case> all = Written_Out_Accessors;
  all.insert(all.end(), Irregular_Accessors.begin(), Irregular_Accessors.end());
  for (const Accessor_Case& c : all) {
    SCOPED_TRACE(c.Name);
    // Empty_Node is not a node of any kind, so every getter must reject it with its own getter
    // text.
    EXPECT_EQ(c.Getter_Check, Failure_Of([&] { c.Get(Empty_Node); }));
    for (int k = 0; k < Tree_Node_Kind_Count; k++) {
      Tree_Node_Kind kind = static_cast<Tree_Node_Kind>(k);
      SCOPED_TRACE(Image(kind));
      Node_Ref node = Create_Node(kind);
      if (Accepts(c, kind)) {
        EXPECT_EQ("", Failure_Of([&] { c.Get(node); }));
        if (c.Set_And_Check != nullptr) c.Set_And_Check(node);
      } else {
        EXPECT_EQ(c.Getter_Check, Failure_Of([&] { c.Get(node); }));
        if (c.Set_And_Check != nullptr) {
          // For a rejected kind, the setter raises before any read-back happens. The failure text
          // is therefore the setter's own.
          EXPECT_EQ(c.Setter_Check, Failure_Of([&] { c.Set_And_Check(node); }));
        }
      }
    }
  }
}

// The two sets of names must match and the two tables must have the same length. Together these
// catch a generated accessor missing from the written-out table, an extra one, and a duplicate
// row.
TEST_F(PrjTree, EveryGeneratedAccessorIsWrittenOut) {
  std::set<std::string_view> generated, written_out;
  for (const Accessor_Case& c : Regular_Accessors) generated.insert(c.Name);
  for (const Accessor_Case& c : Written_Out_Accessors) written_out.insert(c.Name);
  EXPECT_EQ(generated, written_out);
  EXPECT_EQ(Regular_Accessors.size(), Written_Out_Accessors.size());
}

// Every generated setter writes the field its getter reads.
TEST_F(PrjTree, EachGeneratedSetterIsReadBackByItsGetter) {
  // Only accessors with a round-trip callback are tried, on a fresh node of each kind they accept.
  for (const Accessor_Case& c : Regular_Accessors) {
    if (c.Set_And_Check == nullptr) continue;
    SCOPED_TRACE(c.Name);
    for (int k = 0; k < Tree_Node_Kind_Count; k++) {
      Tree_Node_Kind kind = static_cast<Tree_Node_Kind>(k);
      if (Accepts(c, kind)) c.Set_And_Check(Create_Node(kind));
    }
  }
}

// Every non-empty error text across the generated and hand-written accessors is recorded. A repeat
// fails the insert and is reported with the text that repeated.
TEST_F(PrjTree, NoTwoAccessorsShareAnInternalErrorText) {
  std::set<std::string_view> seen;
  auto record = [&](std::string_view text) {
    if (text.empty()) return;
    EXPECT_TRUE(seen.insert(text).second) << text;
  };
  for (const auto* table : {&Regular_Accessors, &Irregular_Accessors}) {
    for (const Accessor_Case& c : *table) {
      record(c.Getter_Check);
      record(c.Setter_Check);
    }
  }
  // These two lookups confirm that the generated table was really read and did not leave the set
  // empty.
  EXPECT_TRUE(seen.count("prj-tree:1005"));  // Node_Name
  EXPECT_TRUE(seen.count("prj-tree:873"));   // Project_First_Import
}

TEST_F(PrjTree, FieldsSharedByKindsKeepTheirOwnMeaning) {
  // First_Item: Link_1 of a project declaration, Link_2 of a package.
  Node_Ref declaration = Create_Node(N_PROJECT_DECLARATION);
  // Writing First_Item must not disturb the other links of a declaration or a package, even though
  // they share storage with it.
  Set_First_Item(declaration, 5);
  EXPECT_EQ(Empty_Node, Declaration_Extended_Project(declaration));
  Node_Ref package = Create_Node(N_PACKAGE_DECLARATION);
  Set_First_Item(package, 6);
  EXPECT_EQ(Empty_Node, Package_Renamed_Project(package));
  EXPECT_EQ(Empty_Node, Package_Next(package));

  // The string type: Link_2 of a typed variable, Link_3 of a reference.
  Node_Ref string_type = Create_Node(N_STRING_TYPE_DECLARATION);
  Node_Ref variable = Create_Node(N_TYPED_VARIABLE_DECLARATION);
  Set_Variable_String_Type(variable, string_type);
  EXPECT_EQ(Empty_Node, Declaration_Expression(variable));
  EXPECT_EQ(Empty_Node, Variable_Next(variable));
  Node_Ref reference = Create_Node(N_VARIABLE_REFERENCE);
  Set_Variable_String_Type(reference, string_type);
  EXPECT_EQ(Empty_Node, Referenced_Project(reference));
  EXPECT_EQ(Empty_Node, Reference_Package(reference));

  // Only a string type may be a variable's type.
  EXPECT_EQ("prj-tree:2401", Failure_Of([&] { Set_Variable_String_Type(variable, package); }));
  EXPECT_EQ("prj-tree:2401", Failure_Of([&] { Set_Variable_String_Type(variable, Empty_Node); }));
  EXPECT_EQ(string_type, Variable_String_Type(variable));
}

TEST_F(PrjTree, ReferencedProjectOfALimitedImportIsNotAnImport) {
  Node_Ref project = Create_Node(N_PROJECT);
  Node_Ref with = Create_Node(N_WITH_CLAUSE);
  // With limited true, Referenced_Project still returns the project, but
  // Import_Project_Unless_Limited reads Empty_Node. With limited false, it returns the project.
  Set_Referenced_Project(with, project, true);
  EXPECT_EQ(project, Referenced_Project(with));
  EXPECT_EQ(Empty_Node, Import_Project_Unless_Limited(with));

  Set_Referenced_Project(with, project, false);
  EXPECT_EQ(project, Import_Project_Unless_Limited(with));

  // A reference's Link_3 is its string type, never the project.
  Node_Ref reference = Create_Node(N_VARIABLE_REFERENCE);
  // A reference stores its project without touching its string type, which stays Empty_Node.
  Set_Referenced_Project(reference, project, false);
  EXPECT_EQ(project, Referenced_Project(reference));
  EXPECT_EQ(Empty_Node, Variable_String_Type(reference));
}

TEST_F(PrjTree, DroppedCommentsAreKeptInTheProjectDeclaration) {
  Node_Ref project = Create_Node(N_PROJECT);
  // The flag is kept in the project's declaration node. Without one, the lookup raises
  // "prj-tree:917".
  EXPECT_EQ("prj-tree:917", Failure_Of([&] { (void)Project_Has_Dropped_Comments(project); }));
  Node_Ref declaration = Create_Node(N_PROJECT_DECLARATION);
  Set_Project_Declaration_Node(project, declaration);
  EXPECT_FALSE(Project_Has_Dropped_Comments(project));
  Set_Project_Has_Dropped_Comments(project, true);
  EXPECT_TRUE(Project_Has_Dropped_Comments(project));
  // Calling this on the declaration itself fails inside the Project_Declaration_Node lookup, so
  // the flag must be asked of the project.
  EXPECT_EQ("prj-tree:1216", Failure_Of([&] { (void)Project_Has_Dropped_Comments(declaration); }));
}

// A project named `name` with its declaration node.
Node_Ref Project_Named(std::string_view name) {
  Node_Ref project = Create_Node(N_PROJECT);
  Set_Node_Name(project, Name(name));
  Set_Project_Declaration_Node(project, Create_Node(N_PROJECT_DECLARATION));
  return project;
}

// Adds a with clause to the front of the project's imports.
Node_Ref Import(Node_Ref project, Node_Ref imported, bool limited) {
  // The new clause is linked in front of the existing chain, so the last clause imported is met
  // first in a walk.
  Node_Ref with = Create_Node(N_WITH_CLAUSE);
  Set_Referenced_Project(with, imported, limited);
  Set_Import_Next(with, Project_First_Import(project));
  Set_Project_First_Import(project, with);
  return with;
}

// Imports are searched in chain order and limited imports are skipped. Only after them is the
// extended project of the declaration checked.
TEST_F(PrjTree, FindImportedOrExtendedLooksThroughImportsThenTheExtendedProject) {
  Node_Ref root = Project_Named("root");
  EXPECT_EQ(Empty_Node, Find_Imported_Or_Extended(root, Name("lib")));

  Node_Ref later = Project_Named("lib");
  Node_Ref earlier = Project_Named("lib");
  Import(root, later, false);
  Import(root, earlier, false);  // now first in the chain
  // Two imports share the name "lib". The one imported last is first in the chain, so it is the
  // one found.
  EXPECT_EQ(earlier, Find_Imported_Or_Extended(root, Name("lib")));

  Node_Ref limited = Project_Named("only_limited");
  Import(root, limited, true);
  EXPECT_EQ(Empty_Node, Find_Imported_Or_Extended(root, Name("only_limited")));

  Node_Ref base = Project_Named("base");
  Set_Declaration_Extended_Project(Project_Declaration_Node(root), base);
  EXPECT_EQ(base, Find_Imported_Or_Extended(root, Name("base")));
  EXPECT_EQ(Empty_Node, Find_Imported_Or_Extended(root, Name("other")));

  // A project without its declaration is a fault of the caller.
  Node_Ref bare = Create_Node(N_PROJECT);
  // With no declaration node, reading its extended project fails on Empty_Node with the
  // Declaration_Extended_Project getter text.
  EXPECT_EQ("prj-tree:758", Failure_Of([&] { (void)Find_Imported_Or_Extended(bare, Name("x")); }));
}

TEST_F(PrjTree, ValueIsTypeLiteralSearchesTheStringTypesLiterals) {
  Node_Ref string_type = Create_Node(N_STRING_TYPE_DECLARATION);
  Node_Ref debug = Create_Node(N_LITERAL_STRING);
  Node_Ref release = Create_Node(N_LITERAL_STRING);
  Set_Node_String_Value(debug, Name("debug"));
  Set_Node_String_Value(release, Name("release"));
  Set_String_Type_First_Literal(string_type, debug);
  Set_Literal_Next(debug, release);
  Node_Ref variable = Create_Node(N_TYPED_VARIABLE_DECLARATION);
  Set_Variable_String_Type(variable, string_type);

  // The search walks the literals from the type's first literal through Literal_Next. The
  // comparison is case-sensitive, so "Release" does not match "release".
  EXPECT_TRUE(Value_Is_Type_Literal(variable, Name("release")));
  EXPECT_FALSE(Value_Is_Type_Literal(variable, Name("Release")));
  // A string type node itself is not a typed variable, so the check raises its own
  // "prj-tree:1397".
  EXPECT_EQ("prj-tree:1397",
            Failure_Of([&] { (void)Value_Is_Type_Literal(string_type, Name("debug")); }));
  // A typed variable whose type was never set is a fault of the caller.
  Node_Ref untyped = Create_Node(N_TYPED_VARIABLE_DECLARATION);
  // An untyped variable leaves the type as Empty_Node. Reading its first literal then fails with
  // the String_Type_First_Literal getter text.
  EXPECT_EQ("prj-tree:1260",
            Failure_Of([&] { (void)Value_Is_Type_Literal(untyped, Name("debug")); }));
}

TEST_F(PrjTree, PendingCommentsBecomeBeforeCommentsOfTheNextNodeThatCanCarryThem) {
  Node_Ref plain = Create_Node(N_PROJECT);
  EXPECT_FALSE(Dropped);
  EXPECT_EQ(Empty_Node, First_Comment_Before(plain));

  Comments.Add_Item({Name(" one"), true, false});
  Comments.Add_Item({Name(" two"), false, true});
  // An N_EXPRESSION node cannot carry comments. Creating it sets Dropped and leaves both pending
  // comments in place for the next node that can take them.
  Node_Ref expression = Create_Node(N_EXPRESSION);
  EXPECT_TRUE(Dropped);
  EXPECT_EQ(2, Comments.Last());
  EXPECT_EQ(Empty_Node, First_Comment_Before(expression));

  // The package can carry comments, so it takes both pending comments in their order. Each keeps
  // its blank-line flags, and the pending list ends up empty.
  Node_Ref package = Create_Node(N_PACKAGE_DECLARATION);
  EXPECT_TRUE(Comments.Is_Empty());
  Node_Ref one = First_Comment_Before(package);
  ASSERT_NE(Empty_Node, one);
  EXPECT_EQ(Name(" one"), Node_String_Value(one));
  EXPECT_TRUE(Comment_After_Blank_Line(one));
  EXPECT_FALSE(Comment_Before_Blank_Line(one));
  Node_Ref two = Comment_Next(one);
  EXPECT_EQ(Name(" two"), Node_String_Value(two));
  EXPECT_TRUE(Comment_Before_Blank_Line(two));
  EXPECT_EQ(Empty_Node, Comment_Next(two));
}

TEST_F(PrjTree, NodesSurviveTheGrowthOfTheTableInTheMiddleOfAnOperation) {
  // Fill the table to its first capacity, so that the zones and comment
  // nodes of the next node each land past the storage it was created in.
  for (int i = 0; i < 999; i++) Set_Node_Name(Create_Node(N_LITERAL_STRING), Name("filler"));
  // The comment is pending before the project is created, so its N_COMMENT node is appended right
  // after node 1000, while the project's slot is still being filled.
  Comments.Add_Item({Name(" kept"), false, false});
  Node_Ref project = Create_Node(N_PROJECT);
  // Node 1000 is the project because the 999 fillers took nodes 1 to 999.
  EXPECT_EQ(1000, project);
  Node_Ref kept = First_Comment_Before(project);
  ASSERT_NE(Empty_Node, kept);
  EXPECT_EQ(Name(" kept"), Node_String_Value(kept));

  // The same for a zones node made by a setter.
  while (Create_Node(N_TERM) < 1999) {
  }
  Node_Ref variable = Create_Node(N_VARIABLE_DECLARATION);
  // Set_Zones_After creates the variable's zones node past node 2000 and links the kept comment
  // into it.
  Set_Zones_After(variable, kept);
  EXPECT_EQ(kept, First_Comment_After(variable));

  // Every filler must still hold its name after the table has grown twice, which shows that growth
  // keeps earlier nodes intact.
  for (Node_Ref n = 1; n < 1000; n++) ASSERT_EQ(Name("filler"), Node_Name(n));
}

// Comment_Next of a comment node lives in its own zones link. A comment has no separate zones
// node, so asking for one fails with "prj-tree:295", and so does asking for Empty_Node's.
TEST_F(PrjTree, ZonesBelongOnlyToNodesThatAreNotThemselvesComments) {
  Node_Ref comment = Create_Node(N_COMMENT);
  Node_Ref next = Create_Node(N_COMMENT);
  Set_Comment_Next(comment, next);
  EXPECT_EQ(Empty_Node, First_Comment_Before(comment));
  EXPECT_EQ("prj-tree:295", Failure_Of([&] { (void)Comment_Zones_Node(comment); }));
  EXPECT_EQ("prj-tree:295", Failure_Of([&] { (void)Comment_Zones_Node(Empty_Node); }));
  EXPECT_EQ(next, Comment_Next(comment));
}

TEST_F(PrjTree, ProjectsByNameStoresReplacesAndWalksBucketsNewestFirst) {
  // A name never stored returns a default entry with a null name, an Empty_Node project and
  // Reached_By_Extension true. An empty table makes Get_First return a null name.
  EXPECT_EQ(Namet::Null_Name, Projects_By_Name::Get(Name("never")).Project_Name);
  EXPECT_EQ(Empty_Node, Projects_By_Name::Get(Name("never")).Project_Node);
  EXPECT_TRUE(Projects_By_Name::Get(Name("never")).Reached_By_Extension);
  EXPECT_EQ(Namet::Null_Name, Projects_By_Name::Get_First().Project_Name);

  // "a" and " !" share bucket 97; "b" is in bucket 98.
  Namet::Name_Ref b = Name("b"), a = Name("a"), blank_bang = Name(" !");
  Projects_By_Name::Store(b, {b, 3, false});
  Projects_By_Name::Store(a, {a, 1, false});
  Projects_By_Name::Store(blank_bang, {blank_bang, 2, false});
  // Storing "a" again replaces its entry in place instead of adding a second one. Node 4 and the
  // extension flag are what Get reads back afterwards.
  Projects_By_Name::Store(a, {a, 4, true});
  EXPECT_EQ(4, Projects_By_Name::Get(a).Project_Node);
  EXPECT_TRUE(Projects_By_Name::Get(a).Reached_By_Extension);

  // The walk ends at the first entry with a null name.
  std::vector<Node_Ref> walked;
  for (Project_Name_Entry e = Projects_By_Name::Get_First(); e.Project_Name != Namet::Null_Name;
       e = Projects_By_Name::Get_Next()) {
    walked.push_back(e.Project_Node);
  }
  // Bucket 97 is walked newest first: " !" holds node 2, then "a" holds node 4 after the
  // replacement. Bucket 98 follows with "b", which holds node 3.
  EXPECT_EQ((std::vector<Node_Ref>{2, 4, 3}), walked);
  // Once the walk has ended, further Get_Next calls keep returning the null entry.
  EXPECT_EQ(Namet::Null_Name, Projects_By_Name::Get_Next().Project_Name);

  // Reset_Tree empties both the table of projects by name and the node table, so the next node is
  // numbered 1 again.
  Reset_Tree();
  EXPECT_EQ(Empty_Node, Projects_By_Name::Get(a).Project_Node);
  EXPECT_EQ(1, Create_Node(N_PROJECT));
}

// The name hash is checked on fixed expected values, including the empty name, which hashes to 0.
TEST_F(PrjTree, HashesOfNamesAndNodes) {
  struct Case {
    std::string_view text;
    int32_t hash;
  };
  // Forty characters turn the 32-bit value over more than once.
  const Case cases[] = {{"a", 97}, {"", 0}, {"ab", 292}, {"project", 1870},
                        {std::string_view("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"), 262}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.hash, Prj::Com::Name_Hash(Name(c.text)));
  }
  EXPECT_EQ(0, Node_Hash(0));
  EXPECT_EQ(2046, Node_Hash(2046));
  // Node 2046 keeps its own value, while 2047 wraps to 0 and 2048 to 1.
  EXPECT_EQ(0, Node_Hash(2047));
  EXPECT_EQ(1, Node_Hash(2048));
}

}  // namespace
}  // namespace Prj::Tree
