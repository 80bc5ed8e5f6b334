// The index behind Variable_Named: a project or package may declare a
// great many variables, and every declaration and every reference asks for
// one of them by name.
#include "prj_lookup.h"

#include <unordered_map>
#include <vector>

namespace Prj::Lookup {

namespace {

using Prj::Tree::Empty_Node;
using Prj::Tree::Node_Ref;

// The first declaration of each name in a scope's variable chain, as the
// chain stood when its head was Head.
struct Scope_Index {
  Node_Ref Head = Empty_Node;
  std::unordered_map<Namet::Name_Ref, Node_Ref> First_Declaration;
};

// The indexes by scope node; built on first use.
std::unordered_map<Node_Ref, Scope_Index>& Scope_Indexes() {
  static std::unordered_map<Node_Ref, Scope_Index> indexes;
  return indexes;
}

// Brings the index to the chain that now starts at Head. Declarations are
// only ever put before the head, so the nodes from Head down to the old head
// are the new ones, and each of them comes before every node indexed so far.
// A chain that does not lead to the old head is indexed from scratch.
void Follow_Chain(Scope_Index& index, Node_Ref head) {
  std::vector<Node_Ref> newer;
  Node_Ref variable = head;
  while (variable != Empty_Node && variable != index.Head) {
    newer.push_back(variable);
    variable = Prj::Tree::Variable_Next(variable);
  }
  if (variable == Empty_Node) index.First_Declaration.clear();
  // Oldest first, so that of two declarations of one name the one nearer
  // the head is kept.
  for (auto node = newer.rbegin(); node != newer.rend(); ++node) {
    index.First_Declaration[Prj::Tree::Node_Name(*node)] = *node;
  }
  index.Head = head;
}

}  // namespace

Node_Ref Variable_Named(Node_Ref scope, Namet::Name_Ref name) {
  const Node_Ref head = Prj::Tree::Scope_First_Variable(scope);
  if (head == Empty_Node) return Empty_Node;
  Scope_Index& index = Scope_Indexes()[scope];
  if (index.Head != head) Follow_Chain(index, head);
  const auto found = index.First_Declaration.find(name);
  return found == index.First_Declaration.end() ? Empty_Node : found->second;
}

void Forget_Variable_Indexes() { Scope_Indexes().clear(); }

}  // namespace Prj::Lookup
