// The project tree: node creation, the checked accessors and the table of
// projects by name.
#include "prj_tree.h"

#include <array>

#include "prj_com.h"
#include "prj_tree_internal.h"
#include "types.h"

namespace Prj::Tree {

namespace Internal {

// Every node of every project file lives in this table and is named by its index; the accessors
// reject index 0, so Empty_Node can never name a real slot.
constinit Table<Tree_Node> Project_Nodes{"Project_Nodes", "prj-tree:1016", 1, 1000, 100};

// Tests one bit of the kind set per node kind: with kinds = Kinds_Of({N_WITH_CLAUSE}) = 2, an
// N_PROJECT node (kind 0) gives (2 >> 0) & 1 = 0 and raises `check`. Callers that append nodes
// look their slot up again afterwards, as Create_Node and the zone setters do.
Tree_Node& Checked(Node_Ref node, Kind_Set kinds, std::string_view check) {
  // A node outside the table fails like node 0, so no bad index is ever read.
  if (node < 1 || node > Project_Nodes.Last()) Types::Raise_Internal_Error(check);
  Tree_Node& slot = Project_Nodes[node];
  int kind = static_cast<int>(slot.Tree_Kind);
  // A kind byte of 20 or more has no bit in any Kind_Set, so it fails here instead of shifting
  // past the set.
  if (kind >= Tree_Node_Kind_Count || ((kinds >> kind) & 1) == 0) {
    Types::Raise_Internal_Error(check);
  }
  return slot;
}

// The new node's index is the table's new last index.
Node_Ref Append_Node(const Tree_Node& node) {
  Project_Nodes.Add_Item(node);
  return Project_Nodes.Last();
}

// A comment node keeps its text in Text_Value and the blank lines around it in Mark_1 (before) and
// Mark_2 (after). Its Zones_Link is later set to the next comment of the same zone.
Node_Ref Append_Comment_Node(const Pending_Comment& comment) {
  return Append_Node(Tree_Node{.Tree_Kind = N_COMMENT,
                               .Text_Value = comment.Comment_Text,
                               .Mark_1 = comment.After_Blank_Line,
                               .Mark_2 = comment.Before_Blank_Line});
}

}  // namespace Internal

using Internal::Checked;
using Internal::Project_Nodes;

namespace {

// Indexed by the enum's value, so the order must follow Tree_Node_Kind exactly.
constexpr std::array<std::string_view, Tree_Node_Kind_Count> Kind_Images = {
    "N_PROJECT",
    "N_WITH_CLAUSE",
    "N_PROJECT_DECLARATION",
    "N_DECLARATIVE_ITEM",
    "N_PACKAGE_DECLARATION",
    "N_STRING_TYPE_DECLARATION",
    "N_LITERAL_STRING",
    "N_ATTRIBUTE_DECLARATION",
    "N_TYPED_VARIABLE_DECLARATION",
    "N_VARIABLE_DECLARATION",
    "N_EXPRESSION",
    "N_TERM",
    "N_LITERAL_STRING_LIST",
    "N_VARIABLE_REFERENCE",
    "N_EXTERNAL_VALUE",
    "N_ATTRIBUTE_REFERENCE",
    "N_CASE_CONSTRUCTION",
    "N_CASE_ITEM",
    "N_COMMENT_ZONES",
    "N_COMMENT",
};

// The N_COMMENT_ZONES node of a node, 0 when it has none. Comment and zones
// nodes use their Zones_Link for a meaning of their own, so they have none.
Node_Ref Zones_Of(Node_Ref node, std::string_view check) {
  const Tree_Node& slot = Checked(node, Any_Kind, check);
  if (slot.Tree_Kind == N_COMMENT || slot.Tree_Kind == N_COMMENT_ZONES) return Empty_Node;
  return slot.Zones_Link;
}

// The projects by name: entries in one table, chained per bucket by index.
struct Hash_Entry {
  // Next is the index of the following entry in the same bucket. Because entries count from 1, 0
  // ends the chain.
  Namet::Name_Ref Key = Namet::Null_Name;
  Project_Name_Entry Element = {};
  int32_t Next = 0;
};

constinit Table<Hash_Entry> Hash_Entries{"Projects_By_Name", "prj-tree:1417", 1, 100, 100};
// A head of 0 means the bucket is empty.
std::array<int32_t, Projects_By_Name::Buckets> Bucket_Heads = {};
// Where Get_Next goes on: the bucket and the entry last returned.
int32_t Walk_Bucket = 0;
// 0 means no walk is under way, or the last one has ended.
int32_t Walk_Entry = 0;

}  // namespace

// A value outside the enum gives an empty view rather than reading past the array.
std::string_view Image(Tree_Node_Kind kind) {
  size_t index = static_cast<size_t>(kind);
  return index < Kind_Images.size() ? Kind_Images[index] : std::string_view{};
}

// With pending comments A and B and kind N_PACKAGE_DECLARATION appended at n, the zones node
// becomes n+1, A becomes n+2 and B n+3. Then n.Zones_Link = n+1, (n+1).Link_1 = n+2 and
// (n+2).Zones_Link = n+3.
Node_Ref Create_Node(Tree_Node_Kind kind, Prj::Value_Kind value) {
  Node_Ref node = Internal::Append_Node(Tree_Node{.Tree_Kind = kind, .Value_Kind = value});
  if (Comments.Is_Empty()) return node;
  if (!Comment_Kinds[static_cast<size_t>(kind)]) {
    // The comments wait for the next node that can take them.
    Dropped = true;
    return node;
  }
  // Comment and zones kinds are listed as carriers, but their Zones_Link means something else, so
  // they leave the pending comments untouched and Dropped unset.
  if (kind == N_COMMENT_ZONES || kind == N_COMMENT) return node;

  Node_Ref zones = Internal::Append_Node(Zones_Template);
  Project_Nodes[node].Zones_Link = zones;
  Node_Ref previous = Empty_Node;
  for (int32_t i = Comments.First(); i <= Comments.Last(); i++) {
    Node_Ref comment = Internal::Append_Comment_Node(Comments[i]);
    if (previous == Empty_Node) {
      Project_Nodes[zones].Link_1 = comment;
    } else {
      Project_Nodes[previous].Zones_Link = comment;
    }
    previous = comment;
  }
  // Empties the pending comments now that each has its own node.
  Comments.Set_Top(Comments.First() - 1);
  return node;
}

// With clauses are tried in order. A limited one has Import_Project_Unless_Limited left at 0 by
// Set_Referenced_Project, so it is skipped. The extended project is tried only after every import.
Node_Ref Find_Imported_Or_Extended(Node_Ref project, Namet::Name_Ref name) {
  for (Node_Ref with = Project_First_Import(project); with != Empty_Node;
       with = Import_Next(with)) {
    Node_Ref imported = Import_Project_Unless_Limited(with);
    if (imported != Empty_Node && Node_Name(imported) == name) return imported;
  }
  Node_Ref extended = Declaration_Extended_Project(Project_Declaration_Node(project));
  if (extended != Empty_Node && Node_Name(extended) == name) return extended;
  return Empty_Node;
}

int32_t Node_Hash(Node_Ref node) {
  // C++ keeps the dividend's sign, so -5 % 2047 is -5, which the next line shifts to 2042; 5000
  // gives 906.
  int32_t hash = node % Node_Hash_Buckets;
  return hash < 0 ? hash + Node_Hash_Buckets : hash;
}

// Pending comments, targets and the end stack are left as they are; Start_Up_Data resets those
// too.
void Reset_Tree() {
  Project_Nodes.Reset();
  Projects_By_Name::Reset();
}

bool Value_Is_Type_Literal(Node_Ref variable, Namet::Name_Ref name) {
  // Rejects an N_VARIABLE_REFERENCE up front, even though Variable_String_Type would accept one.
  Checked(variable, Kinds_Of({N_TYPED_VARIABLE_DECLARATION}), "prj-tree:1397");
  for (Node_Ref literal = String_Type_First_Literal(Variable_String_Type(variable));
       literal != Empty_Node;
       literal = Literal_Next(literal)) {
    if (Node_String_Value(literal) == name) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Accessors

#define PRJ_TREE_ACCESSOR(getter, setter, type, field, kinds, getter_check, setter_check) \
  type getter(Node_Ref node) { return Checked(node, kinds, getter_check).field; }         \
  void setter(Node_Ref node, type value) { Checked(node, kinds, setter_check).field = value; }
// Each entry of the included list expands into a getter, or a getter and a setter, that go through
// Checked with the kinds and check string named there.
#define PRJ_TREE_GETTER(getter, type, field, kinds, getter_check) \
  type getter(Node_Ref node) { return Checked(node, kinds, getter_check).field; }
#include "prj_tree_accessors.inc"
#undef PRJ_TREE_ACCESSOR

void Mark_Project_Extends_All(Node_Ref node) {
  // For an N_PROJECT, Mark_2 holds Project_Extends_All.
  Checked(node, Kinds_Of({N_PROJECT}), "prj-tree:1895").Mark_2 = true;
}

void Set_Referenced_Project(Node_Ref node, Node_Ref to, bool limited) {
  Tree_Node& slot = Checked(
      node, Kinds_Of({N_WITH_CLAUSE, N_VARIABLE_REFERENCE, N_ATTRIBUTE_REFERENCE}),
      "prj-tree:2229");
  slot.Link_1 = to;
  // Link_1 always gets the project. Link_3 is filled only for a with clause that is not limited,
  // so a limited one keeps 0 there.
  if (slot.Tree_Kind == N_WITH_CLAUSE && !limited) slot.Link_3 = to;
}

Node_Ref First_Item(Node_Ref node) {
  const Tree_Node& slot = Checked(
      node, Kinds_Of({N_PROJECT_DECLARATION, N_PACKAGE_DECLARATION, N_CASE_ITEM}),
      "prj-tree:846");
  // Set_First_Item must make the same Link_1 / Link_2 choice, or items written through one would
  // not be read through the other.
  return slot.Tree_Kind == N_PROJECT_DECLARATION ? slot.Link_1 : slot.Link_2;
}

void Set_First_Item(Node_Ref node, Node_Ref to) {
  Tree_Node& slot = Checked(
      node, Kinds_Of({N_PROJECT_DECLARATION, N_PACKAGE_DECLARATION, N_CASE_ITEM}),
      "prj-tree:1829");
  (slot.Tree_Kind == N_PROJECT_DECLARATION ? slot.Link_1 : slot.Link_2) = to;
}

Node_Ref Variable_String_Type(Node_Ref node) {
  const Tree_Node& slot = Checked(
      node, Kinds_Of({N_TYPED_VARIABLE_DECLARATION, N_VARIABLE_REFERENCE}), "prj-tree:1375");
  return slot.Tree_Kind == N_TYPED_VARIABLE_DECLARATION ? slot.Link_2 : slot.Link_3;
}

void Set_Variable_String_Type(Node_Ref node, Node_Ref to) {
  // `to` is checked first, so 0 fails and this setter cannot clear the string type.
  Checked(to, Kinds_Of({N_STRING_TYPE_DECLARATION}), "prj-tree:2401");
  Tree_Node& slot = Checked(
      node, Kinds_Of({N_TYPED_VARIABLE_DECLARATION, N_VARIABLE_REFERENCE}), "prj-tree:2398");
  (slot.Tree_Kind == N_TYPED_VARIABLE_DECLARATION ? slot.Link_2 : slot.Link_3) = to;
}

bool Project_Has_Dropped_Comments(Node_Ref node) {
  // Takes the project node, but the flag is Mark_1 of its N_PROJECT_DECLARATION.
  return Checked(Project_Declaration_Node(node), Kinds_Of({N_PROJECT_DECLARATION}),
                 "prj-tree:917")
      .Mark_1;
}

void Set_Project_Has_Dropped_Comments(Node_Ref node, bool to) {
  Checked(Project_Declaration_Node(node), Kinds_Of({N_PROJECT_DECLARATION}), "prj-tree:1906")
      .Mark_1 = to;
}

Namet::Name_Ref End_Of_Line_Comment(Node_Ref node) {
  Node_Ref zones = Zones_Of(node, "prj-tree:949");
  // A zones node keeps the end-of-line comment in Text_Value, next to the four zone heads in its
  // links.
  return zones == Empty_Node ? Namet::Null_Name : Project_Nodes[zones].Text_Value;
}

Node_Ref First_Comment_Before(Node_Ref node) {
  Node_Ref zones = Zones_Of(node, "prj-tree:927");
  return zones == Empty_Node ? Empty_Node : Project_Nodes[zones].Link_1;
}

Node_Ref First_Comment_After(Node_Ref node) {
  Node_Ref zones = Zones_Of(node, "prj-tree:938");
  return zones == Empty_Node ? Empty_Node : Project_Nodes[zones].Link_2;
}

Node_Ref First_Comment_Before_End(Node_Ref node) {
  Node_Ref zones = Zones_Of(node, "prj-tree:960");
  return zones == Empty_Node ? Empty_Node : Project_Nodes[zones].Link_3;
}

Node_Ref First_Comment_After_End(Node_Ref node) {
  Node_Ref zones = Zones_Of(node, "prj-tree:971");
  // The AFTER_END chain is headed by the zones node's own Zones_Link, matching Zone_Head's default
  // case.
  return zones == Empty_Node ? Empty_Node : Project_Nodes[zones].Zones_Link;
}

// The zone setters may append the zones node, so each slot is looked up only
// after Comment_Zones_Node has returned.
void Set_Zones_Before(Node_Ref node, Node_Ref to) {
  // Node 0 fails here with this setter's own check; a comment or zones node passes here and then
  // fails inside Comment_Zones_Node.
  Checked(node, Any_Kind, "prj-tree:1917");
  Node_Ref zones = Comment_Zones_Node(node);
  Project_Nodes[zones].Link_1 = to;
}

void Set_Zones_After(Node_Ref node, Node_Ref to) {
  Checked(node, Any_Kind, "prj-tree:1928");
  Node_Ref zones = Comment_Zones_Node(node);
  Project_Nodes[zones].Link_2 = to;
}

void Set_Zones_Before_End(Node_Ref node, Node_Ref to) {
  Checked(node, Any_Kind, "prj-tree:1939");
  Node_Ref zones = Comment_Zones_Node(node);
  Project_Nodes[zones].Link_3 = to;
}

void Set_Zones_After_End(Node_Ref node, Node_Ref to) {
  Checked(node, Any_Kind, "prj-tree:1950");
  Node_Ref zones = Comment_Zones_Node(node);
  Project_Nodes[zones].Zones_Link = to;
}

// ---------------------------------------------------------------------------
// Projects by name

namespace Projects_By_Name {

void Store(Namet::Name_Ref key, const Project_Name_Entry& element) {
  // Name_Hash picks one of the Buckets bucket heads. An existing key keeps its place and only its
  // element changes.
  int32_t bucket = Prj::Com::Name_Hash(key);
  for (int32_t e = Bucket_Heads[bucket]; e != 0; e = Hash_Entries[e].Next) {
    if (Hash_Entries[e].Key == key) {
      Hash_Entries[e].Element = element;
      return;
    }
  }
  // The new entry points at the old head: when bucket 7 holds entry 3, a new key becomes entry 4
  // with Next 3, and the head becomes 4.
  Hash_Entries.Add_Item(Hash_Entry{key, element, Bucket_Heads[bucket]});
  Bucket_Heads[bucket] = Hash_Entries.Last();
}

Project_Name_Entry Get(Namet::Name_Ref key) {
  int32_t bucket = Prj::Com::Name_Hash(key);
  for (int32_t e = Bucket_Heads[bucket]; e != 0; e = Hash_Entries[e].Next) {
    if (Hash_Entries[e].Key == key) return Hash_Entries[e].Element;
  }
  // A missing key returns an entry whose Project_Node is 0.
  return No_Project_Name_Entry;
}

namespace {
// The first entry at or after `bucket`, or the absent value at the end.
Project_Name_Entry Walk_From(int32_t bucket) {
  // Also records where the walk stands, so Get_Next can carry on from the bucket it stopped in.
  for (Walk_Bucket = bucket; Walk_Bucket < Buckets; Walk_Bucket++) {
    Walk_Entry = Bucket_Heads[Walk_Bucket];
    if (Walk_Entry != 0) return Hash_Entries[Walk_Entry].Element;
  }
  Walk_Entry = 0;
  return No_Project_Name_Entry;
}
}  // namespace

Project_Name_Entry Get_First() { return Walk_From(0); }

Project_Name_Entry Get_Next() {
  if (Walk_Entry == 0) return No_Project_Name_Entry;
  Walk_Entry = Hash_Entries[Walk_Entry].Next;
  if (Walk_Entry != 0) return Hash_Entries[Walk_Entry].Element;
  // At the end of a chain the walk moves on to the next non-empty bucket. Once every bucket is
  // passed, Walk_Entry is 0 and each later call returns the absent entry.
  return Walk_From(Walk_Bucket + 1);
}

void Reset() {
  Hash_Entries.Reset();
  // Clearing the heads empties every chain.
  Bucket_Heads.fill(0);
  Walk_Bucket = 0;
  Walk_Entry = 0;
}

}  // namespace Projects_By_Name

void Start_Up_Data() {
  Project_Nodes.Reset();
  Projects_By_Name::Reset();
  // Unlike Reset_Tree, this also clears the pending comments, the end stack, the saved comments,
  // the targets and Dropped.
  Internal::Start_Up_Comments();
}

}  // namespace Prj::Tree
