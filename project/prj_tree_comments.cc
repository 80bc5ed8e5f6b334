// Comment capture: the token loop through which the parser reads, which
// collects whole-line comments as pending comments and hangs them on nodes
// before a construct, after its first line, before and after its "end", and
// at the end of its first line.
#include <cstdint>

#include "project_scanner.h"
#include "prj_tree.h"
#include "prj_tree_internal.h"
#include "tokens.h"
#include "types.h"

namespace Prj::Tree {

constinit Table<Pending_Comment> Comments{"Prj.Tree.Comments", "prj-tree:165", 1, 10, 100};
bool Dropped = false;
Node_Ref Trailing_Target = Empty_Node;
Node_Ref After_Target = Empty_Node;
Node_Ref After_End_Target = Empty_Node;

using Internal::Checked;
using Internal::Project_Nodes;
using Tokens::Token_Kind;

namespace {

// Constructs whose "end" is still awaited, innermost on top.
constinit Table<Node_Ref> Next_End_Nodes{"Next_End_Nodes", "prj-tree:54", 1, 10, 100};

// Pending comments of saved contexts. A context keeps the range of its
// comments here; the store only grows, so a saved range stays valid.
constinit Table<Pending_Comment> Saved_Comment_Store{"Saved_Comments", "prj-tree:121", 1, 10, 100};

constexpr std::string_view Place_Images[] = {"BEFORE", "AFTER", "BEFORE_END", "AFTER_END",
                                             "END_OF_LINE"};

void Empty_Comments() { Comments.Set_Top(Comments.First() - 1); }

// The slot of the zones node that heads the chain of `place`.
Node_Ref& Zone_Head(Node_Ref zones, Comment_Place place) {
  Tree_Node& slot = Project_Nodes[zones];
  switch (place) {
    case Comment_Place::BEFORE: return slot.Link_1;
    case Comment_Place::AFTER: return slot.Link_2;
    case Comment_Place::BEFORE_END: return slot.Link_3;
    default: return slot.Zones_Link;
  }
}

// Keeps the pending comments from `first` on, moved to the front.
void Keep_Pending_From(int32_t first) {
  int32_t kept = 0;
  for (int32_t i = first; i <= Comments.Last(); i++) {
    kept++;
    Comments[Comments.First() + kept - 1] = Comments[i];
  }
  Comments.Set_Top(Comments.First() + kept - 1);
}

// A comment that fills its line joins the pending comments; one that follows
// a token goes to the trailing target or is lost.
void Take_Comment(bool empty_line) {
  Token_Kind before = Tokens::Previous_Token;
  if (before == Token_Kind::TOK_END_OF_LINE || before == Token_Kind::NO_TOKEN) {
    Comments.Add_Item(Pending_Comment{Tokens::Comment_Name, empty_line, false});
  } else if (Trailing_Target != Empty_Node) {
    Node_Ref zones = Comment_Zones_Node(Trailing_Target);
    Project_Nodes[zones].Text_Value = Tokens::Comment_Name;
  } else {
    Dropped = true;
    Empty_Comments();
  }
}

// The significant token has come: the pending comments go to the construct
// just finished, or before the "end" now read, or wait for the next node.
void Place_Pending_Comments() {
  if (!Comments.Is_Empty() && !Comments[Comments.First()].After_Blank_Line) {
    if (After_Target != Empty_Node) {
      Attach_Pending_Comments(After_Target, Comment_Place::AFTER);
    } else if (After_End_Target != Empty_Node) {
      Attach_Pending_Comments(After_End_Target, Comment_Place::AFTER_END);
    }
  }
  if (!Comments.Is_Empty() && Tokens::Current_Token == Token_Kind::TOK_END) {
    if (Next_End_Nodes.Is_Empty()) {
      Dropped = true;
    } else {
      Attach_Pending_Comments(Next_End_Nodes.Last_Item(), Comment_Place::BEFORE_END);
    }
    Empty_Comments();
  }
}

}  // namespace

namespace Internal {
void Start_Up_Comments() {
  Comments.Reset();
  Next_End_Nodes.Reset();
  Saved_Comment_Store.Reset();
  Dropped = false;
  Trailing_Target = Empty_Node;
  After_Target = Empty_Node;
  After_End_Target = Empty_Node;
}
}  // namespace Internal

std::string_view Image(Comment_Place place) {
  size_t index = static_cast<size_t>(place);
  return index < std::size(Place_Images) ? Place_Images[index] : std::string_view{};
}

void Scan_With_Comments() {
  if (!Comments.Is_Empty()) {
    // Comments left from before the previous token found no node.
    Dropped = true;
    Empty_Comments();
  }
  bool empty_line = false;
  for (;;) {
    Project_Scanner::Next_Token();
    Token_Kind token = Tokens::Current_Token;
    if (token == Token_Kind::TOK_END_OF_LINE) {
      if (Tokens::Previous_Token == Token_Kind::TOK_END_OF_LINE) {
        empty_line = true;
        if (!Comments.Is_Empty()) Comments.Last_Item().Before_Blank_Line = true;
      }
    } else if (token == Token_Kind::TOK_COMMENT) {
      Take_Comment(empty_line);
      empty_line = false;
    } else {
      Place_Pending_Comments();
      Trailing_Target = Empty_Node;
      After_Target = Empty_Node;
      After_End_Target = Empty_Node;
      return;
    }
  }
}

void Set_Trailing_Target(Node_Ref node) { Trailing_Target = node; }
void Set_After_Target(Node_Ref node) { After_Target = node; }
void Set_After_End_Target(Node_Ref node) { After_End_Target = node; }

void Push_End_Node(Node_Ref node) { Next_End_Nodes.Add_Item(node); }

void Pop_End_Node() {
  if (!Next_End_Nodes.Is_Empty()) Next_End_Nodes.Shrink_By_One();
}

Node_Ref Comment_Zones_Node(Node_Ref node) {
  // Comment and zones nodes use Zones_Link for a meaning of their own.
  Kind_Set can_have_zones = Any_Kind & ~Kinds_Of({N_COMMENT, N_COMMENT_ZONES});
  Node_Ref zones = Checked(node, can_have_zones, "prj-tree:295").Zones_Link;
  if (zones == Empty_Node) {
    zones = Internal::Append_Node(Zones_Template);
    Project_Nodes[node].Zones_Link = zones;
  }
  return zones;
}

void Attach_Pending_Comments(Node_Ref node, Comment_Place place) {
  Checked(node, Any_Kind & ~Kinds_Of({N_COMMENT}), "prj-tree:93");
  Node_Ref zones = Comment_Zones_Node(node);
  if (Comments.Is_Empty()) return;
  if (place == Comment_Place::END_OF_LINE) {
    Project_Nodes[zones].Text_Value = Comments[Comments.First()].Comment_Text;
    Empty_Comments();
    return;
  }
  // After a construct, a blank line before a later comment means that one
  // and those after it belong to what follows.
  bool split_at_blank = (place == Comment_Place::AFTER || place == Comment_Place::AFTER_END) &&
                        Tokens::Current_Token != Token_Kind::TOK_EOF;
  Node_Ref previous = Empty_Node;
  for (int32_t i = Comments.First(); i <= Comments.Last(); i++) {
    if (split_at_blank && i > Comments.First() && Comments[i].After_Blank_Line) {
      Keep_Pending_From(i);
      return;
    }
    Node_Ref comment = Internal::Append_Comment_Node(Comments[i]);
    if (previous == Empty_Node) {
      Zone_Head(zones, place) = comment;
    } else {
      Project_Nodes[previous].Zones_Link = comment;
    }
    previous = comment;
  }
  Empty_Comments();
}

bool Comments_Were_Dropped() { return Dropped; }

void Clear_Comment_Context() {
  Trailing_Target = Empty_Node;
  After_Target = Empty_Node;
  After_End_Target = Empty_Node;
  Dropped = false;
  Empty_Comments();
}

void Save_Comment_Context(Comment_Context& context) {
  context.Trailing_Target = Trailing_Target;
  context.After_Target = After_Target;
  context.After_End_Target = After_End_Target;
  context.Dropped = Dropped;
  context.Saved_First = Saved_Comment_Store.Last() + 1;
  context.Saved_Count = 0;
  for (int32_t i = Comments.First(); i <= Comments.Last(); i++) {
    Saved_Comment_Store.Add_Item(Comments[i]);
    context.Saved_Count++;
  }
}

void Restore_Comment_Context(const Comment_Context& context) {
  Trailing_Target = context.Trailing_Target;
  After_Target = context.After_Target;
  After_End_Target = context.After_End_Target;
  Dropped = context.Dropped;
  Next_End_Nodes.Set_Top(Next_End_Nodes.First() - 1);
  Empty_Comments();
  for (int32_t i = 0; i < context.Saved_Count; i++) {
    Comments.Add_Item(Saved_Comment_Store[context.Saved_First + i]);
  }
}

}  // namespace Prj::Tree
