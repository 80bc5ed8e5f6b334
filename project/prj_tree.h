// The project tree: every node of every project file read in one run, held in
// one growable table and linked by index, with one checked getter and setter
// per meaning of a node field; the table of projects by name; and comment
// capture, the token loop through which the parser reads and which can hang
// the comments of a project file on its nodes.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "namet.h"
#include "prj.h"
#include "sinput.h"
#include "table.h"

namespace Prj::Tree {

// Index of a node in the node table; nodes count from 1.
using Node_Ref = int32_t;
inline constexpr Node_Ref Empty_Node = 0;

enum class Tree_Node_Kind : uint8_t {
  N_PROJECT,
  N_WITH_CLAUSE,
  N_PROJECT_DECLARATION,
  N_DECLARATIVE_ITEM,
  N_PACKAGE_DECLARATION,
  N_STRING_TYPE_DECLARATION,
  N_LITERAL_STRING,
  N_ATTRIBUTE_DECLARATION,
  N_TYPED_VARIABLE_DECLARATION,
  N_VARIABLE_DECLARATION,
  N_EXPRESSION,
  N_TERM,
  N_LITERAL_STRING_LIST,
  N_VARIABLE_REFERENCE,
  N_EXTERNAL_VALUE,
  N_ATTRIBUTE_REFERENCE,
  N_CASE_CONSTRUCTION,
  N_CASE_ITEM,
  N_COMMENT_ZONES,
  N_COMMENT,
};
static_assert(static_cast<int>(Tree_Node_Kind::N_COMMENT) == 19);
// The kinds are named everywhere as Prj::Tree::N_PROJECT and so on.
using enum Tree_Node_Kind;

inline constexpr int Tree_Node_Kind_Count = 20;

// "N_PROJECT" ... "N_COMMENT".
std::string_view Image(Tree_Node_Kind kind);

// The one record of the tree. The meaning of Text_Value, the links and the
// marks depends on the kind; read and write them only through the accessors.
struct Tree_Node {
  Tree_Node_Kind Tree_Kind = N_PROJECT;
  Sinput::Position Source_Pos = Sinput::No_Position;
  Namet::Name_Ref Project_Dir = Namet::Null_Name;
  Prj::Value_Kind Value_Kind = Prj::Value_Kind::UNDEFINED;
  Node_Ref First_Var = Empty_Node;
  Node_Ref First_Pkg = Empty_Node;
  int32_t Catalogue_Pkg = 0;
  Namet::Name_Ref Node_Name = Namet::Null_Name;
  Namet::Name_Ref File_Path = Namet::Null_Name;
  Namet::Name_Ref Text_Value = Namet::Null_Name;
  Node_Ref Link_1 = Empty_Node;
  Node_Ref Link_2 = Empty_Node;
  Node_Ref Link_3 = Empty_Node;
  bool Mark_1 = false;
  bool Mark_2 = false;
  Node_Ref Zones_Link = Empty_Node;
};

// A set of node kinds, one bit per kind.
using Kind_Set = uint32_t;
constexpr Kind_Set Kinds_Of(std::initializer_list<Tree_Node_Kind> kinds) {
  Kind_Set set = 0;
  for (Tree_Node_Kind kind : kinds) set |= Kind_Set{1} << static_cast<int>(kind);
  return set;
}
inline constexpr Kind_Set Any_Kind = (Kind_Set{1} << Tree_Node_Kind_Count) - 1;

// Kinds that can carry comments, indexed by kind.
inline constexpr std::array<bool, Tree_Node_Kind_Count> Comment_Kinds = [] {
  constexpr Kind_Set carriers =
      Kinds_Of({N_PROJECT, N_WITH_CLAUSE, N_PACKAGE_DECLARATION, N_STRING_TYPE_DECLARATION,
                N_ATTRIBUTE_DECLARATION, N_TYPED_VARIABLE_DECLARATION, N_VARIABLE_DECLARATION,
                N_CASE_CONSTRUCTION, N_CASE_ITEM, N_COMMENT_ZONES, N_COMMENT});
  std::array<bool, Tree_Node_Kind_Count> kinds = {};
  for (int k = 0; k < Tree_Node_Kind_Count; k++) kinds[k] = (carriers >> k) & 1;
  return kinds;
}();

// Every N_COMMENT_ZONES node starts as a copy of this.
inline constexpr Tree_Node Zones_Template = {.Tree_Kind = N_COMMENT_ZONES};

// ---------------------------------------------------------------------------
// Construction and lookup

// Appends a node of the kind and value kind with every other field at its
// default and returns it; pending comments become its BEFORE comments when
// the kind can carry comments.
Node_Ref Create_Node(Tree_Node_Kind kind, Prj::Value_Kind value = Prj::Value_Kind::UNDEFINED);

// The project named `name` among those `project` imports without "limited"
// (first with clause first), else its extended project if so named, else 0.
Node_Ref Find_Imported_Or_Extended(Node_Ref project, Namet::Name_Ref name);

// Hash of the node-keyed tables: node mod 2047.
inline constexpr int32_t Node_Hash_Buckets = 2047;
int32_t Node_Hash(Node_Ref node);

// Empties the node table and Projects_By_Name.
void Reset_Tree();

// True when one literal of the typed variable's string type is `name`.
bool Value_Is_Type_Literal(Node_Ref variable, Namet::Name_Ref name);

// ---------------------------------------------------------------------------
// Accessors. Each fails with its own internal error ("prj-tree:<n>") when
// given node 0 or a node of a kind it does not accept.

#define PRJ_TREE_ACCESSOR(getter, setter, type, field, kinds, getter_check, setter_check) \
  type getter(Node_Ref node);                                                             \
  void setter(Node_Ref node, type value);
#define PRJ_TREE_GETTER(getter, type, field, kinds, getter_check) type getter(Node_Ref node);
#include "prj_tree_accessors.inc"
#undef PRJ_TREE_ACCESSOR

// Sets Project_Extends_All of an N_PROJECT.
void Mark_Project_Extends_All(Node_Ref node);

// The project of an N_WITH_CLAUSE, N_VARIABLE_REFERENCE or
// N_ATTRIBUTE_REFERENCE. A with clause that is not limited also gets it as
// its Import_Project_Unless_Limited.
void Set_Referenced_Project(Node_Ref node, Node_Ref to, bool limited = false);

// First declarative item of an N_PROJECT_DECLARATION, N_PACKAGE_DECLARATION
// or N_CASE_ITEM.
Node_Ref First_Item(Node_Ref node);
void Set_First_Item(Node_Ref node, Node_Ref to);

// String type of an N_TYPED_VARIABLE_DECLARATION or N_VARIABLE_REFERENCE;
// the new value must be an N_STRING_TYPE_DECLARATION.
Node_Ref Variable_String_Type(Node_Ref node);
void Set_Variable_String_Type(Node_Ref node, Node_Ref to);

// Whether comments of the project's file were dropped; kept in its
// N_PROJECT_DECLARATION.
bool Project_Has_Dropped_Comments(Node_Ref node);
void Set_Project_Has_Dropped_Comments(Node_Ref node, bool to);

// Comment zones of any node: 0 (Null_Name for the end-of-line comment) while
// the node has no N_COMMENT_ZONES node; the setters create it when missing.
Namet::Name_Ref End_Of_Line_Comment(Node_Ref node);
Node_Ref First_Comment_Before(Node_Ref node);
Node_Ref First_Comment_After(Node_Ref node);
Node_Ref First_Comment_Before_End(Node_Ref node);
Node_Ref First_Comment_After_End(Node_Ref node);
void Set_Zones_Before(Node_Ref node, Node_Ref to);
void Set_Zones_After(Node_Ref node, Node_Ref to);
void Set_Zones_Before_End(Node_Ref node, Node_Ref to);
void Set_Zones_After_End(Node_Ref node, Node_Ref to);

// ---------------------------------------------------------------------------
// Projects by name: the projects parsed so far, keyed by name.

struct Project_Name_Entry {
  Namet::Name_Ref Project_Name = Namet::Null_Name;
  Node_Ref Project_Node = Empty_Node;
  bool Reached_By_Extension = true;
};

// What Get, Get_First and Get_Next return when there is no entry.
inline constexpr Project_Name_Entry No_Project_Name_Entry = {};

namespace Projects_By_Name {
inline constexpr int32_t Buckets = 2048;  // chosen by Prj::Com::Name_Hash

// Replaces the element of an existing key, or adds the key at the head of
// its bucket.
void Store(Namet::Name_Ref key, const Project_Name_Entry& element);
Project_Name_Entry Get(Namet::Name_Ref key);
// Visit every entry: buckets 0 .. 2047, each from its newest entry.
Project_Name_Entry Get_First();
Project_Name_Entry Get_Next();
void Reset();
}  // namespace Projects_By_Name

// ---------------------------------------------------------------------------
// Comment capture

enum class Comment_Place : uint8_t { BEFORE, AFTER, BEFORE_END, AFTER_END, END_OF_LINE };
std::string_view Image(Comment_Place place);

// A whole-line comment read but not yet attached to a node.
struct Pending_Comment {
  Namet::Name_Ref Comment_Text = Namet::Null_Name;
  bool After_Blank_Line = false;
  bool Before_Blank_Line = false;
};

// The pending comments, oldest first.
extern Table<Pending_Comment> Comments;
// Set once some comment could not be attached to any node.
extern bool Dropped;

// The node that takes a comment later on the same line (END_OF_LINE).
extern Node_Ref Trailing_Target;
// The node whose AFTER zone takes the pending comments at the next token.
extern Node_Ref After_Target;
// The node whose AFTER_END zone takes them when there is no After_Target.
extern Node_Ref After_End_Target;

struct Comment_Context {
  Node_Ref Trailing_Target = Empty_Node;
  Node_Ref After_Target = Empty_Node;
  Node_Ref After_End_Target = Empty_Node;
  bool Dropped = false;
  // The saved pending comments, kept by the unit for the whole run.
  int32_t Saved_First = 0;
  int32_t Saved_Count = 0;
};

// Reads the next significant token, the parser's one way to get tokens:
// line ends and comments are consumed here, whole-line comments collected
// and hung on the targets' zones. With the scanner's comment and line-end
// tokens off it reads exactly one token and clears the three targets.
void Scan_With_Comments();

void Set_Trailing_Target(Node_Ref node);
void Set_After_Target(Node_Ref node);
void Set_After_End_Target(Node_Ref node);

// The stack of projects, packages and case constructions whose "end" is
// awaited; the top takes the comments found before that "end".
void Push_End_Node(Node_Ref node);
void Pop_End_Node();

// The N_COMMENT_ZONES node of `node`, created when missing.
Node_Ref Comment_Zones_Node(Node_Ref node);

// Moves the pending comments into the node's zone `place`.
void Attach_Pending_Comments(Node_Ref node, Comment_Place place);

bool Comments_Were_Dropped();

// Targets to 0, Dropped False, no pending comment; the end stack is kept.
void Clear_Comment_Context();
void Save_Comment_Context(Comment_Context& context);
// Restores targets, Dropped and pending comments; empties the end stack.
void Restore_Comment_Context(const Comment_Context& context);

// Start-up of the unit: empties the node table, the pending comments, the
// end stack and Projects_By_Name; targets 0, Dropped False.
void Start_Up_Data();

}  // namespace Prj::Tree
