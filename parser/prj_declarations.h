// Reading the declarative part of a project file, and the declarative parts
// of its packages and case alternatives, into the project tree, checked
// against the attribute catalogue and the declarations made before.
#pragma once

#include <cstdint>

#include "prj_tree.h"

namespace Prj::Declarations {

// Where a list of declarative items stands.
enum class Item_Zone : uint8_t { IN_PROJECT, IN_PACKAGE, IN_CASE_CONSTRUCTION };

// Packages and case constructions nested deeper than this are refused with
// an error.
inline constexpr int32_t Max_Item_Depth = 100;

// The N_PROJECT_DECLARATION of `project` (extending `extended`, or 0), read
// from the "is" of the header up to the first token that starts no item.
Prj::Tree::Node_Ref Read_Project_Declaration(Prj::Tree::Node_Ref project,
                                             Prj::Tree::Node_Ref extended);

// The items after the current token, each checked against the attribute
// chain from `first_attribute` (0: none); gives the first N_DECLARATIVE_ITEM.
Prj::Tree::Node_Ref Read_Items(Item_Zone zone, int32_t first_attribute,
                               Prj::Tree::Node_Ref project, Prj::Tree::Node_Ref package);

// for name [( "index" )] use ...; from "for". 0 when the clause is rejected.
Prj::Tree::Node_Ref Read_Attribute_Clause(int32_t first_attribute, Prj::Tree::Node_Ref project,
                                          Prj::Tree::Node_Ref package);

// package name (renames project.name | is items end name); from "package".
Prj::Tree::Node_Ref Read_Package(Prj::Tree::Node_Ref project);

// type name is ( literals ); from "type".
Prj::Tree::Node_Ref Read_Type_Declaration(Prj::Tree::Node_Ref project);

// name [: [project.]type] := expression; from the variable's name.
Prj::Tree::Node_Ref Read_Variable(Prj::Tree::Node_Ref project, Prj::Tree::Node_Ref package);

// case reference is {when labels => items} end case; from "case".
Prj::Tree::Node_Ref Read_Case_Block(int32_t first_attribute, Prj::Tree::Node_Ref project,
                                    Prj::Tree::Node_Ref package);

}  // namespace Prj::Declarations
