// The index behind Variable_Named: a project or package may declare a
// great many variables, and every declaration and every reference asks for
// one of them by name. Also the projects that names reach through with and
// extends clauses, redirected clauses included.
#include "prj_lookup.h"

#include <optional>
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

// The indexes by scope node; made on first use, dropped by the start-up.
std::optional<std::unordered_map<Node_Ref, Scope_Index>> Indexes;

std::unordered_map<Node_Ref, Scope_Index>& Scope_Indexes() {
  if (!Indexes) Indexes.emplace();
  return *Indexes;
}

// The project that each redirected clause's file declares, by clause node;
// made on first use, dropped by the start-up.
std::optional<std::unordered_map<Node_Ref, Node_Ref>> Redirections;

std::unordered_map<Node_Ref, Node_Ref>& Redirected_Clauses() {
  if (!Redirections) Redirections.emplace();
  return *Redirections;
}

Node_Ref Extended_Of(Node_Ref project) {
  const Node_Ref declaration = Prj::Tree::Project_Declaration_Node(project);
  return declaration == Empty_Node ? Empty_Node : Prj::Tree::Declaration_Extended_Project(declaration);
}

// The project that the clause's file declares.
Node_Ref Declared_By_Clause(Node_Ref clause, Node_Ref imported) {
  const auto found = Redirected_Clauses().find(clause);
  return found == Redirected_Clauses().end() ? imported : found->second;
}

// A project reached by name through a with or extends clause: the project
// the clause refers to, and the project that the clause's file declares.
// The two differ only for a redirected clause, where Referred extends
// Declared, directly or through other projects.
struct Named_Project {
  Node_Ref Referred = Empty_Node;
  Node_Ref Declared = Empty_Node;
};

// The project that `name` names for `project`; Referred is 0 when none.
Named_Project Project_Named(Node_Ref project, Namet::Name_Ref name) {
  for (Node_Ref with = Prj::Tree::Project_First_Import(project); with != Empty_Node;
       with = Prj::Tree::Import_Next(with)) {
    const Node_Ref imported = Prj::Tree::Import_Project_Unless_Limited(with);
    if (imported == Empty_Node) continue;
    if (Prj::Tree::Node_Name(imported) == name) return Named_Project{imported, imported};
    const Node_Ref declared = Declared_By_Clause(with, imported);
    if (Prj::Tree::Node_Name(declared) == name) return Named_Project{imported, declared};
  }
  const Node_Ref extended = Extended_Of(project);
  if (extended != Empty_Node && Prj::Tree::Node_Name(extended) == name) {
    return Named_Project{extended, extended};
  }
  return Named_Project{};
}

// The first project from Referred down to Declared that `declares` accepts,
// else Referred.
template <typename Declares>
Node_Ref First_Declaring(const Named_Project& named, Declares declares) {
  if (named.Referred == named.Declared) return named.Referred;
  for (Node_Ref project = named.Referred; project != Empty_Node; project = Extended_Of(project)) {
    if (declares(project)) return project;
    if (project == named.Declared) break;
  }
  return named.Referred;
}

// Whether the items, or those of their case alternatives, hold a clause for
// the attribute.
bool Items_Declare_Attribute(Node_Ref first_item, Namet::Name_Ref attribute) {
  for (Node_Ref item = first_item; item != Empty_Node; item = Prj::Tree::Item_Next(item)) {
    const Node_Ref declaration = Prj::Tree::Item_Declaration(item);
    if (declaration == Empty_Node) continue;
    switch (Prj::Tree::Tree_Kind(declaration)) {
      case Prj::Tree::N_ATTRIBUTE_DECLARATION:
        if (Prj::Tree::Node_Name(declaration) == attribute) return true;
        break;
      case Prj::Tree::N_CASE_CONSTRUCTION:
        for (Node_Ref alternative = Prj::Tree::Case_First_Item(declaration);
             alternative != Empty_Node; alternative = Prj::Tree::Case_Item_Next(alternative)) {
          if (Items_Declare_Attribute(Prj::Tree::First_Item(alternative), attribute)) return true;
        }
        break;
      default:
        break;
    }
  }
  return false;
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

void Start_Up() {
  Indexes.reset();
  Redirections.reset();
}

void Forget_Indexes() {
  Scope_Indexes().clear();
  Redirected_Clauses().clear();
}

void Remember_Redirected_Clause(Node_Ref clause, Node_Ref declared) {
  Redirected_Clauses()[clause] = declared;
}

Node_Ref Project_Meant(Node_Ref project, Namet::Name_Ref name, Member_Kind kind,
                       Namet::Name_Ref member) {
  const Named_Project named = Project_Named(project, name);
  switch (kind) {
    case Member_Kind::PROJECT:
      return named.Referred;
    case Member_Kind::VARIABLE:
      return First_Declaring(named, [member](Node_Ref candidate) {
        return Variable_Named(candidate, member) != Empty_Node;
      });
    case Member_Kind::PACKAGE:
      return First_Declaring(named, [member](Node_Ref candidate) {
        return Package_Named(candidate, member) != Empty_Node;
      });
    case Member_Kind::ATTRIBUTE:
      return First_Declaring(named, [member](Node_Ref candidate) {
        const Node_Ref declaration = Prj::Tree::Project_Declaration_Node(candidate);
        return declaration != Empty_Node &&
               Items_Declare_Attribute(Prj::Tree::First_Item(declaration), member);
      });
  }
  return named.Referred;
}

}  // namespace Prj::Lookup
