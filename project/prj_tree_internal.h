// Shared by the two halves of the project tree unit: the node table and the
// checked node access that every accessor goes through.
#pragma once

#include <string_view>

#include "prj_tree.h"
#include "table.h"

namespace Prj::Tree::Internal {

extern Table<Tree_Node> Project_Nodes;

// The node's slot after checking that it is a node and, when `kinds` is not
// Any_Kind, of one of those kinds; otherwise raises the internal error
// `check`. The reference is good only until the next node is appended.
Tree_Node& Checked(Node_Ref node, Kind_Set kinds, std::string_view check);

// Appends a copy of `node` without touching pending comments.
Node_Ref Append_Node(const Tree_Node& node);

// Appends the N_COMMENT node that holds a pending comment.
Node_Ref Append_Comment_Node(const Pending_Comment& comment);

// Empties the comment-capture state (pending comments, end stack, targets).
void Start_Up_Comments();

}  // namespace Prj::Tree::Internal
