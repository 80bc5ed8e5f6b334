// Small lookups shared by the parser's readers: declarations of a project or
// package found by name, entries of the attribute catalogue and the
// synonyms under which attribute names are stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "namet.h"
#include "prj.h"
#include "prj_attr.h"
#include "prj_tree.h"
#include "snames.h"
#include "tokens.h"

namespace Prj::Lookup {

// A name's text; "" for Null_Name, which has none.
inline std::string Text_Of(Namet::Name_Ref name) {
  return name == Namet::Null_Name ? std::string() : Namet::Text_Of(name);
}

// The name's text in double quotes, for templates that quote it by hand.
inline std::string Quoted(Namet::Name_Ref name) { return '"' + Text_Of(name) + '"'; }

// Checks for the token with Prj::Expect_Token and, when it is there, scans
// past it.
inline void Expect_And_Skip(Tokens::Token_Kind kind, std::string_view text) {
  Prj::Expect_Token(kind, text);
  if (Tokens::Current_Token == kind) Prj::Tree::Scan_With_Comments();
}

// The package named `name` in the project's package chain, or 0.
inline Prj::Tree::Node_Ref Package_Named(Prj::Tree::Node_Ref project, Namet::Name_Ref name) {
  Prj::Tree::Node_Ref package = Prj::Tree::Project_First_Package(project);
  while (package != Prj::Tree::Empty_Node && Prj::Tree::Node_Name(package) != name) {
    package = Prj::Tree::Package_Next(package);
  }
  return package;
}

// The first declaration of the variable `name` in the scope (an N_PROJECT or
// an N_PACKAGE_DECLARATION), or 0. Answered from an index of the scope's
// variable chain, which follows the chain as declarations are put before
// its head.
Prj::Tree::Node_Ref Variable_Named(Prj::Tree::Node_Ref scope, Namet::Name_Ref name);

// Start-up: no scope indexed, no clause redirected.
void Start_Up();

// Forgets every scope's index and every redirected clause, for a project
// tree that is about to be built again from empty.
void Forget_Indexes();

// A with clause whose file was first read for an extension refers to the
// last project of that extension in its place. Remembers `declared`, the
// project that the clause's file declares, for such a clause.
void Remember_Redirected_Clause(Prj::Tree::Node_Ref clause, Prj::Tree::Node_Ref declared);

// A project reached by name through a project's with and extends clauses:
// the project the clause refers to, and the project that the clause's file
// declares. The two differ only for a redirected clause, where Project
// extends Declared, directly or through other projects.
struct Named_Project {
  Prj::Tree::Node_Ref Project = Prj::Tree::Empty_Node;
  Prj::Tree::Node_Ref Declared = Prj::Tree::Empty_Node;
};

// The project that `name` names for `project`: the first project imported
// without "limited" whose name is `name`, or whose clause's file declares a
// project of that name; else the extended project when it has that name.
// Project is 0 when there is none.
Named_Project Project_Named(Prj::Tree::Node_Ref project, Namet::Name_Ref name);

// Through a redirected clause, a name stands for the whole chain from the
// project referred to down to the declared one: each variable, package or
// project-level attribute is taken from the first project of that chain
// that declares it. These give that project, or Project when none declares
// it; for a clause that was not redirected the chain is Project alone.
Prj::Tree::Node_Ref Project_For_Variable(const Named_Project& named, Namet::Name_Ref variable);
Prj::Tree::Node_Ref Project_For_Package(const Named_Project& named, Namet::Name_Ref package);
Prj::Tree::Node_Ref Project_For_Attribute(const Named_Project& named, Namet::Name_Ref attribute);

// The string type `name` among the project's types, or 0.
inline Prj::Tree::Node_Ref String_Type_Named(Prj::Tree::Node_Ref project, Namet::Name_Ref name) {
  Prj::Tree::Node_Ref type = Prj::Tree::Project_First_String_Type(project);
  while (type != Prj::Tree::Empty_Node && Prj::Tree::Node_Name(type) != name) {
    type = Prj::Tree::String_Type_Next(type);
  }
  return type;
}

// Index of the attribute `name` in the chain from `first` (0: an empty
// chain), or 0.
inline int32_t Attribute_Named(int32_t first, Namet::Name_Ref name) {
  int32_t entry = first;
  while (entry != 0 && Prj::Attr::Attributes[entry].Attribute_Name != name) {
    entry = Prj::Attr::Attributes[entry].Next_Attribute;
  }
  return entry;
}

// Index of the catalogue package `name`, or 0.
inline int32_t Catalogue_Package_Named(Namet::Name_Ref name) {
  for (int32_t index = 1; index <= Prj::Attr::Package_Count(); ++index) {
    if (Prj::Attr::Packages[index].Package_Name == name) return index;
  }
  return 0;
}

// The name under which an attribute is stored: the long forms implementation
// and specification (and their suffixes) become body and spec.
inline Namet::Name_Ref Attribute_Synonym(Namet::Name_Ref name) {
  switch (name) {
    case Snames::Name_Implementation: return Snames::Name_Body;
    case Snames::Name_Specification: return Snames::Name_Spec;
    case Snames::Name_Implementation_Suffix: return Snames::Name_Body_Suffix;
    case Snames::Name_Specification_Suffix: return Snames::Name_Spec_Suffix;
    default: return name;
  }
}

// The reserved word "body" names an attribute where one is expected: the
// current token becomes the identifier body.
inline void Body_As_Identifier() {
  if (Tokens::Current_Token == Tokens::Token_Kind::TOK_BODY) {
    Tokens::Current_Token = Tokens::Token_Kind::TOK_IDENTIFIER;
    Tokens::Current_Token_Name = Snames::Name_Body;
  }
}

}  // namespace Prj::Lookup
