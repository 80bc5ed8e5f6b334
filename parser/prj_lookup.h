// Small lookups shared by the parser's readers: declarations of a project or
// package found by name, the project that a name reached through with and
// extends clauses means (redirected clauses included), entries of the
// attribute catalogue and the synonyms under which attribute names are
// stored.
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

// What is taken through a project's name: the project itself, or one of its
// variables, packages or project-level attributes.
enum class Member_Kind : uint8_t { PROJECT, VARIABLE, PACKAGE, ATTRIBUTE };

// The project that `name` means for `project` when the member of that kind
// named `member` is taken through it; 0 when `name` names no project.
//
// `name` names the first project imported without "limited" that has that
// name, or whose clause's file declares a project of that name; else the
// extended project when it has that name. Through a redirected clause (see
// Remember_Redirected_Clause) the name stands for the whole chain from the
// project the clause refers to down to the one its file declares, and a
// variable, package or attribute is taken from the first project of that
// chain declaring it (the project referred to when none does). For PROJECT,
// and through a clause that was not redirected, the chain is the project
// referred to alone.
Prj::Tree::Node_Ref Project_Meant(Prj::Tree::Node_Ref project, Namet::Name_Ref name,
                                  Member_Kind kind = Member_Kind::PROJECT,
                                  Namet::Name_Ref member = Namet::Null_Name);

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
