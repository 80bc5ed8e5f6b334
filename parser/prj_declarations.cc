// Reading declarative items: attribute clauses, packages, string types,
// variables and case constructions, into the project tree.
#include "prj_declarations.h"

#include <string>
#include <string_view>

#include "err_vars.h"
#include "errutil.h"
#include "namet.h"
#include "prj.h"
#include "prj_attr.h"
#include "prj_lookup.h"
#include "prj_part.h"
#include "prj_strt.h"
#include "prj_tree.h"
#include "stack_room.h"
#include "tokens.h"

namespace Prj::Declarations {

namespace {

using Prj::Value_Kind;
using Prj::Lookup::Quoted;
using Prj::Tree::Empty_Node;
using Prj::Tree::Node_Ref;
using Tokens::Token_Kind;

// Packages and case constructions open around the items being read.
int32_t Item_Depth = 0;

// Counts one level of nesting for as long as it lives, also when an
// exception ends the parse.
struct Nesting {
  // Item_Depth counts the packages and case constructions open around the items now being read.
  // For example, a case inside a package puts it at 2 while the case's items are read; Too_Deep
  // compares it before each new level opens.
  Nesting() { ++Item_Depth; }
  ~Nesting() { --Item_Depth; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
};

// Only compares the current token and never advances; every advance in this file goes through
// Scan.
bool At(Token_Kind kind) { return Tokens::Current_Token == kind; }
void Scan() { Prj::Tree::Scan_With_Comments(); }

// Takes std::string so that callers can build messages by concatenation.
void Report(const std::string& text, Sinput::Position flag) { Errutil::Report_Error(text, flag); }

// Both insert names are set on every call, so a message with one name also clears a second name
// left over from an earlier report.
void Report_Names(std::string_view text, Sinput::Position flag, Namet::Name_Ref name_1,
                  Namet::Name_Ref name_2 = Namet::Null_Name) {
  Err_Vars::Insert_Name_1 = name_1;
  Err_Vars::Insert_Name_2 = name_2;
  Errutil::Report_Error(text, flag);
}

// Makes the node both the trailing and the after target. Read_Attribute_Clause calls this with
// Empty_Node when it drops a clause.
void Set_Trailing_And_After(Node_Ref node) {
  Prj::Tree::Set_Trailing_Target(node);
  Prj::Tree::Set_After_Target(node);
}

// An undefined attribute is only a warning inside a package that the
// package filter leaves out.
bool Filtered_Out(Node_Ref package) {
  // With no filter, or for a clause at project level (no package), nothing is filtered out.
  const std::vector<std::string>* filter = Prj::Part::Packages_Filter;
  if (package == Empty_Node || filter == nullptr) return false;
  const std::string name = Prj::Lookup::Text_Of(Prj::Tree::Node_Name(package));
  for (const std::string& kept : *filter) {
    if (kept == name) return false;
  }
  // Reached only when the package's name matches no kept name.
  return true;
}

// The source of a whole-array copy: project [. package] ' attribute, read
// after "use". Gives False when the copy is refused.
bool Read_Whole_Array_Copy(Node_Ref attribute, Namet::Name_Ref declared, Node_Ref project,
                           Node_Ref package) {
  // The pattern used throughout: Expect_Token reports a wrong token, and the At check that follows
  // decides whether to go on. The wrong token is not consumed.
  Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
  if (!At(Token_Kind::TOK_IDENTIFIER)) return false;

  const Sinput::Position location = Tokens::Token_Position;
  // The project name is resolved as seen from the project being read; an unknown one is reported
  // and its token skipped.
  Node_Ref source = Prj::Lookup::Project_Meant(project, Tokens::Current_Token_Name);
  if (source == Empty_Node) {
    Errutil::Report_Error("unknown project", location);
    Scan();
    return false;
  }
  // Saved before Scan, because Scan replaces Current_Token_Name.
  const Namet::Name_Ref source_name = Tokens::Current_Token_Name;
  Node_Ref source_package = Empty_Node;
  Scan();
  // Inside a package, the source must name that same package, as in "for Switches use
  // Other.Compiler'Switches" inside package Compiler.
  if (package != Empty_Node) {
    Prj::Expect_Token(Token_Kind::TOK_DOT, "`.`");
    if (!At(Token_Kind::TOK_DOT)) return false;
    Scan();
    Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
    if (!At(Token_Kind::TOK_IDENTIFIER)) return false;
    const Namet::Name_Ref package_name = Prj::Tree::Node_Name(package);
    if (Tokens::Current_Token_Name != package_name) {
      Report("not the same package as " + Prj::Lookup::Text_Of(package_name), Tokens::Token_Position);
      return false;
    }
    // The source project is looked up again, this time for the package member of that name, and
    // the package node is then taken from the project this gives.
    source = Prj::Lookup::Project_Meant(project, source_name, Prj::Lookup::Member_Kind::PACKAGE,
                                        package_name);
    source_package = Prj::Lookup::Package_Named(source, package_name);
    if (source_package == Empty_Node) {
      Report_Names("package % not declared in project %", Tokens::Token_Position, package_name,
                   source_name);
    }
    // The missing package is reported at its name first; only then is the name scanned past and
    // the copy refused.
    Scan();
    if (source_package == Empty_Node) return false;
  }

  Prj::Expect_Token(Token_Kind::TOK_APOSTROPHE, "`''`");
  if (!At(Token_Kind::TOK_APOSTROPHE)) return false;
  Scan();
  // As in the clause itself, the reserved word body names the attribute.
  Prj::Lookup::Body_As_Identifier();
  Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
  if (!At(Token_Kind::TOK_IDENTIFIER)) return false;
  // The copied attribute must have the declared name. "for Switches use Other'Switches" is
  // accepted; "Other'Default_Switches" is reported, scanned past and refused.
  const bool same = Tokens::Current_Token_Name == declared;
  if (!same) Report_Names("invalid name, should be %", Tokens::Token_Position, declared);
  Scan();
  if (!same) return false;

  // Set only on success. On a refusal the caller zeroes its entry and drops the whole clause.
  Prj::Tree::Set_Attribute_Source_Project(attribute, source);
  Prj::Tree::Set_Attribute_Source_Package(attribute, source_package);
  return true;
}

// Enters a new package into the project's chain unless the project has one
// of that name already.
void Chain_Package(Node_Ref project, Node_Ref package, Namet::Name_Ref name) {
  // A duplicate is reported and left unchained, but Read_Package still reads its items and returns
  // it.
  if (Prj::Lookup::Package_Named(project, name) != Empty_Node) {
    Report("package " + Quoted(name) + " is declared twice in the same project",
           Tokens::Token_Position);
    return;
  }
  // New packages go to the head, so the chain lists packages in reverse declaration order.
  Prj::Tree::Set_Package_Next(package, Prj::Tree::Project_First_Package(project));
  Prj::Tree::Set_Project_First_Package(project, package);
}

// renames project "." name, from the word after "renames".
void Read_Renaming(Node_Ref project, Node_Ref package) {
  // Moves past "renames".
  Scan();
  Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
  if (!At(Token_Kind::TOK_IDENTIFIER)) return;

  const Namet::Name_Ref renamed_name = Tokens::Current_Token_Name;
  // An unknown project is reported but still recorded (as Empty_Node), and the dotted package name
  // is still checked.
  Node_Ref renamed = Prj::Lookup::Project_Meant(project, renamed_name);
  if (renamed == Empty_Node) {
    Report_Names("% is not an imported or extended project", Tokens::Token_Position, renamed_name);
  }
  Prj::Tree::Set_Package_Renamed_Project(package, renamed);

  Scan();
  Prj::Expect_Token(Token_Kind::TOK_DOT, "`.`");
  if (!At(Token_Kind::TOK_DOT)) return;
  Scan();
  Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
  if (!At(Token_Kind::TOK_IDENTIFIER)) return;
  // The package name after the dot must be the renaming package's own name.
  const Namet::Name_Ref name = Prj::Tree::Node_Name(package);
  if (Tokens::Current_Token_Name != name) {
    Errutil::Report_Error("not the same package name", Tokens::Token_Position);
  } else if (renamed != Empty_Node) {
    // The package is renamed from the project that declares it.
    renamed = Prj::Lookup::Project_Meant(project, renamed_name, Prj::Lookup::Member_Kind::PACKAGE,
                                         name);
    Prj::Tree::Set_Package_Renamed_Project(package, renamed);
    if (Prj::Lookup::Package_Named(renamed, name) == Empty_Node) {
      Report(Quoted(name) + " is not a package declared by the project", Tokens::Token_Position);
    }
  }
  // Moves past the package name, leaving the current token on the ";" that follows.
  Scan();
}

// The string type named T, or [prefix.]T, of a typed variable declaration,
// from the identifier after ":". Gives 0 after reporting when there is none.
Node_Ref Read_Variable_Type(Node_Ref project, bool& ok) {
  // ok is cleared on every path that gives no type, which later keeps Read_Variable from declaring
  // the variable.
  Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
  ok = At(Token_Kind::TOK_IDENTIFIER);
  if (!ok) return Empty_Node;

  Namet::Name_Ref type_name = Tokens::Current_Token_Name;
  Sinput::Position type_location = Tokens::Token_Position;
  Namet::Name_Ref prefix = Namet::Null_Name;
  Sinput::Position prefix_location = Sinput::No_Position;
  Scan();
  // A dot means the first identifier was a project prefix: for "Other.T", prefix is Other and the
  // type name is T.
  if (At(Token_Kind::TOK_DOT)) {
    prefix = type_name;
    prefix_location = type_location;
    Scan();
    Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
    if (!At(Token_Kind::TOK_IDENTIFIER)) {
      ok = false;
      return Empty_Node;
    }
    type_name = Tokens::Current_Token_Name;
    type_location = Tokens::Token_Position;
    Scan();
  }

  Node_Ref types_of = project;
  if (prefix != Namet::Null_Name) {
    // The prefix is looked up in the table of projects by name, not through the project's own
    // imports.
    types_of = Prj::Tree::Projects_By_Name::Get(prefix).Project_Node;
    if (types_of == Empty_Node) Report("unknown project " + Quoted(prefix), prefix_location);
  }
  // When the prefix is unknown, the type lookup is skipped, so "unknown string type" is reported
  // as well, giving two reports.
  const Node_Ref type =
      types_of == Empty_Node ? Empty_Node : Prj::Lookup::String_Type_Named(types_of, type_name);
  if (type == Empty_Node) {
    Report("unknown string type " + Quoted(type_name), type_location);
    ok = false;
  }
  return type;
}

// Chains a variable into its scope, or, for a redeclaration, reconciles the
// value kinds of the two declarations.
void Declare_Variable(Node_Ref variable, Node_Ref scope, Sinput::Position expression_location) {
  // The name is looked up only in this scope, a package or the project.
  const Node_Ref earlier = Prj::Lookup::Variable_Named(scope, Prj::Tree::Node_Name(variable));
  if (earlier == Empty_Node) {
    // A first declaration goes to the head of the scope's variable chain.
    Prj::Tree::Set_Variable_Next(variable, Prj::Tree::Scope_First_Variable(scope));
    Prj::Tree::Set_Scope_First_Variable(scope, variable);
    return;
  }
  const Value_Kind kind = Prj::Tree::Node_Value_Kind(variable);
  // A redeclaration is never chained. A later declaration of unknown kind leaves the earlier one
  // as it is.
  if (kind == Value_Kind::UNDEFINED) return;
  const Value_Kind earlier_kind = Prj::Tree::Node_Value_Kind(earlier);
  // An earlier declaration whose kind was unknown adopts the new kind. For example, UNDEFINED
  // followed by LIST becomes LIST. SINGLE followed by LIST is reported.
  if (earlier_kind == Value_Kind::UNDEFINED) {
    Prj::Tree::Set_Node_Value_Kind(earlier, kind);
  } else if (earlier_kind != kind) {
    Report("wrong expression kind for variable " + Quoted(Prj::Tree::Node_Name(earlier)),
           expression_location);
  }
}

// The string type of a case selector, reporting a selector that has none.
Node_Ref Case_String_Type(Node_Ref selector, Sinput::Position location) {
  // An empty selector gives no type and no report.
  if (selector == Empty_Node) return Empty_Node;
  if (Prj::Tree::Tree_Kind(selector) == Prj::Tree::N_ATTRIBUTE_REFERENCE) {
    Report("attribute " + Quoted(Prj::Tree::Node_Name(selector)) + " cannot be a case variable",
           location);
    return Empty_Node;
  }
  const Node_Ref type = Prj::Tree::Variable_String_Type(selector);
  // A selector whose dotted name broke off has no name; the reference reader
  // has reported it already.
  if (type == Empty_Node && Prj::Tree::Node_Name(selector) != Namet::Null_Name) {
    Report("variable " + Quoted(Prj::Tree::Node_Name(selector)) + " is not typed", location);
  }
  return type;
}

// One alternative from "when": its labels (none for "others") and items.
// Gives False after "when others", which ends the alternatives.
bool Read_Case_Item(Node_Ref item, int32_t first_attribute, Node_Ref project, Node_Ref package) {
  // Moves past "when".
  Scan();
  const bool others = At(Token_Kind::TOK_OTHERS);
  if (others) {
    Scan();
  } else {
    Prj::Tree::Set_Case_Item_First_Choice(item, Prj::Strt::Read_Case_Labels());
  }
  // The arrow is checked but not consumed: Read_Items begins with a Scan, which moves past it.
  Prj::Expect_Token(Token_Kind::TOK_ARROW, "`=>`");
  Set_Trailing_And_After(item);
  // Read_Items stops at the first token that begins no item, such as the next "when" or "end", and
  // leaves it current for Read_Case_Block's loop.
  Prj::Tree::Set_First_Item(
      item, Read_Items(Item_Zone::IN_CASE_CONSTRUCTION, first_attribute, project, package));
  // After "others" the loop stops even if another "when" follows.
  return !others;
}

// Refuses items nested too deeply, or deeper than the stack holds: reports
// it and skips the rest of the file. The first level does not ask: the
// file's own level kept room for it.
bool Too_Deep() {
  // Refused at Max_Item_Depth, or when Stack_Room reports no room. At depth 0, Stack_Room is not
  // asked.
  if (Item_Depth < Max_Item_Depth && (Item_Depth == 0 || Stack_Room::Has_Room())) return false;
  Errutil::Report_Error("declarations nested too deeply", Tokens::Token_Position);
  while (!At(Token_Kind::TOK_EOF)) Scan();
  return true;
}

}  // namespace

// The declaration node takes the current token's position. Its items are read in project zone,
// with attributes looked up from entry 1 and no package.
Node_Ref Read_Project_Declaration(Node_Ref project, Node_Ref extended) {
  const Node_Ref declaration = Prj::Tree::Create_Node(Prj::Tree::N_PROJECT_DECLARATION);
  Prj::Tree::Set_Node_Location(declaration, Tokens::Token_Position);
  Prj::Tree::Set_Declaration_Extended_Project(declaration, extended);
  Prj::Tree::Set_Project_Declaration_Node(project, declaration);
  Prj::Tree::Set_First_Item(declaration, Read_Items(Item_Zone::IN_PROJECT, 1, project, Empty_Node));
  return declaration;
}

// items ::= {item ";"}
// item ::= attribute_clause | variable | case_construction | string_type
//        | package
Node_Ref Read_Items(Item_Zone zone, int32_t first_attribute, Node_Ref project, Node_Ref package) {
  // Items are linked in declaration order through last_item, unlike the head-first chains of
  // packages, types and variables.
  Node_Ref first_item = Empty_Node;
  Node_Ref last_item = Empty_Node;
  for (;;) {
    // The Scan at the top moves past the token that precedes each item: the ";" the previous item
    // left current, or the token before the first item.
    Scan();
    const Sinput::Position location = Tokens::Token_Position;
    Node_Ref declaration = Empty_Node;
    switch (Tokens::Current_Token) {
      case Token_Kind::TOK_FOR:
        declaration = Read_Attribute_Clause(first_attribute, project, package);
        Set_Trailing_And_After(declaration);
        break;
      case Token_Kind::TOK_IDENTIFIER:
        if (zone == Item_Zone::IN_CASE_CONSTRUCTION) {
          // A variable in a case construction is reported but still read and declared.
          Errutil::Report_Error("a variable cannot be declared here", location);
        }
        declaration = Read_Variable(project, package);
        Set_Trailing_And_After(declaration);
        break;
      case Token_Kind::TOK_CASE:
        // After Too_Deep has skipped to the end, the items read so far are returned.
        if (Too_Deep()) return first_item;
        {
          // The Nesting lives only for the block, so the depth drops back as soon as the nested
          // construction has been read.
          const Nesting nesting;
          declaration = Read_Case_Block(first_attribute, project, package);
        }
        Prj::Tree::Set_After_End_Target(declaration);
        break;
      case Token_Kind::TOK_TYPE:
        if (zone != Item_Zone::IN_PROJECT) {
          Errutil::Report_Error("a string type cannot be declared here", location);
        }
        declaration = Read_Type_Declaration(project);
        Set_Trailing_And_After(declaration);
        break;
      case Token_Kind::TOK_PACKAGE:
        if (zone != Item_Zone::IN_PROJECT) {
          Errutil::Report_Error("a package cannot be declared here", location);
        }
        if (Too_Deep()) return first_item;
        {
          const Nesting nesting;
          declaration = Read_Package(project);
        }
        Prj::Tree::Set_After_End_Target(declaration);
        break;
      default:
        // Any token that begins no item ends the list without being consumed, for the caller to
        // check, such as "end" or "when".
        return first_item;
    }
    Prj::Expect_Token(Token_Kind::TOK_SEMICOLON, "`;` after declarative items");
    // Only a dropped attribute clause gives Empty_Node. It still needs its ";" but gets no item.
    if (declaration == Empty_Node) continue;
    const Node_Ref item = Prj::Tree::Create_Node(Prj::Tree::N_DECLARATIVE_ITEM);
    Prj::Tree::Set_Node_Location(item, location);
    Prj::Tree::Set_Item_Declaration(item, declaration);
    if (last_item == Empty_Node) {
      first_item = item;
    } else {
      Prj::Tree::Set_Item_Next(last_item, item);
    }
    last_item = item;
  }
}

// attribute_clause ::= FOR name ["(" string_literal ")"] USE
//                      (expression | project ["." package] "'" name)
Node_Ref Read_Attribute_Clause(int32_t first_attribute, Node_Ref project, Node_Ref package) {
  // The node is created first so that its location is that of "for".
  const Node_Ref attribute = Prj::Tree::Create_Node(Prj::Tree::N_ATTRIBUTE_DECLARATION);
  Prj::Tree::Set_Node_Location(attribute, Tokens::Token_Position);
  Prj::Tree::Set_After_Target(attribute);
  // Without a name the clause is checked against no entry and rejected.
  int32_t entry = 0;
  bool whole_array = false;
  Namet::Name_Ref declared = Namet::Null_Name;

  Scan();
  Prj::Lookup::Body_As_Identifier();
  Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
  if (At(Token_Kind::TOK_IDENTIFIER)) {
    declared = Tokens::Current_Token_Name;
    Prj::Tree::Set_Node_Name(attribute, declared);
    // The location moves to the attribute's name, so later reports point there.
    Prj::Tree::Set_Node_Location(attribute, Tokens::Token_Position);
    // An entry of 0 means the name matches nothing in the chain that starts at first_attribute. In
    // that case entry stays 0 and the clause is dropped at the end.
    entry = Prj::Lookup::Attribute_Named(first_attribute, declared);
    if (entry == 0) {
      const std::string text = "undefined attribute " + Quoted(declared);
      Report(Filtered_Out(package) ? "?" + text : text, Tokens::Token_Position);
    } else if (Prj::Attr::Attributes[entry].Array_Kind ==
               Prj::Attr::Attribute_Array_Kind::CASE_INSENSITIVE_ASSOCIATIVE_ARRAY) {
      Prj::Tree::Set_Attribute_Index_Ignores_Case(attribute, true);
    }
    Scan();
  }
  // The lookup used the written name, but the tree stores the synonym the lookup gives for it.
  Prj::Tree::Set_Node_Name(attribute, Prj::Lookup::Attribute_Synonym(Prj::Tree::Node_Name(attribute)));

  if (At(Token_Kind::TOK_LEFT_PAREN)) {
    // An index on a single attribute is reported, but the clause is kept and its index still read.
    if (entry != 0 && Prj::Attr::Attributes[entry].Array_Kind == Prj::Attr::Attribute_Array_Kind::SINGLE) {
      Report("the attribute " + Quoted(Prj::Attr::Attributes[entry].Attribute_Name) +
                 " cannot be an associative array",
             Prj::Tree::Node_Location(attribute));
    }
    Scan();
    Prj::Expect_Token(Token_Kind::TOK_STRING_LITERAL, "literal string");
    if (At(Token_Kind::TOK_STRING_LITERAL)) {
      Prj::Tree::Set_Attribute_Index(attribute, Tokens::Current_Token_Name);
      Prj::Strt::Check_Switches_Index(Prj::Tree::Node_Name(attribute), package);
      Scan();
    }
    Prj::Expect_Token(Token_Kind::TOK_RIGHT_PAREN, "`)`");
    if (At(Token_Kind::TOK_RIGHT_PAREN)) Scan();
  } else if (entry != 0 &&
             Prj::Attr::Attributes[entry].Array_Kind != Prj::Attr::Attribute_Array_Kind::SINGLE) {
    // An associative array named without an index copies the whole array.
    whole_array = true;
  }

  // The declared value kind comes from the catalogue entry, not from the expression.
  if (entry != 0) Prj::Tree::Set_Node_Value_Kind(attribute, Prj::Attr::Attributes[entry].Value_Kind);

  Prj::Expect_Token(Token_Kind::TOK_USE, "USE");
  if (At(Token_Kind::TOK_USE)) {
    Scan();
    if (!whole_array) {
      const Sinput::Position location = Tokens::Token_Position;
      const Node_Ref expression = Prj::Strt::Read_Expression(project, package);
      Prj::Tree::Set_Declaration_Expression(attribute, expression);
      // A kind mismatch is reported but the clause is kept.
      if (entry != 0 &&
          Prj::Attr::Attributes[entry].Value_Kind != Prj::Tree::Node_Value_Kind(expression)) {
        Report("wrong expression kind for attribute " +
                   Quoted(Prj::Attr::Attributes[entry].Attribute_Name),
               location);
      }
    } else if (!Read_Whole_Array_Copy(attribute, declared, project, package)) {
      // A refused copy clears entry, so the clause is dropped below like an unknown attribute.
      entry = 0;
    }
  }

  // Empty_Node for an unknown attribute or a refused copy. Read_Items then creates no item for it.
  const Node_Ref result = entry == 0 ? Empty_Node : attribute;
  Set_Trailing_And_After(result);
  return result;
}

// package_declaration ::= PACKAGE name (RENAMES project "." name
//                                       | IS items END name)
Node_Ref Read_Package(Node_Ref project) {
  const Node_Ref package = Prj::Tree::Create_Node(Prj::Tree::N_PACKAGE_DECLARATION);
  Prj::Tree::Set_Node_Location(package, Tokens::Token_Position);
  // Stays 0 for an unnamed or disallowed package, and its clauses then look up attributes from 0.
  int32_t first_attribute = 0;

  Scan();
  Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
  if (At(Token_Kind::TOK_IDENTIFIER)) {
    const Namet::Name_Ref name = Tokens::Current_Token_Name;
    Prj::Tree::Set_Node_Name(package, name);
    const int32_t catalogue = Prj::Lookup::Catalogue_Package_Named(name);
    if (catalogue == 0) {
      // Kept, but chained nowhere a lookup would find it.
      Report("?" + Quoted(name) + " is not an allowed package name", Tokens::Token_Position);
      Prj::Tree::Set_Node_Value_Kind(package, Value_Kind::SINGLE);
    } else {
      Prj::Tree::Set_Package_Catalogue_Index(package, catalogue);
      // Clauses inside this package are looked up from this package's own chain in the catalogue.
      first_attribute = Prj::Attr::Packages[catalogue].Attribute_Chain_Start;
      Chain_Package(project, package, name);
    }
    Scan();
  }

  if (At(Token_Kind::TOK_RENAMES)) {
    Read_Renaming(project, package);
    // Read_Renaming leaves the current token on ";", and the item loop's next Scan moves past it.
    Prj::Expect_Token(Token_Kind::TOK_SEMICOLON, "`;`");
    Set_Trailing_And_After(package);
  } else if (At(Token_Kind::TOK_IS)) {
    Set_Trailing_And_After(package);
    // The end node pushed here is popped after the closing name, once the package's items are
    // read.
    Prj::Tree::Push_End_Node(package);
    Prj::Tree::Set_First_Item(package, Read_Items(Item_Zone::IN_PACKAGE, first_attribute, project, package));
    Prj::Expect_Token(Token_Kind::TOK_END, "END");
    if (At(Token_Kind::TOK_END)) Scan();
    Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
    const Namet::Name_Ref name = Prj::Tree::Node_Name(package);
    // An unnamed package has nothing to compare, so no mismatch is reported for it.
    if (At(Token_Kind::TOK_IDENTIFIER) && name != Namet::Null_Name &&
        Tokens::Current_Token_Name != name) {
      Report_Names("expected {", Tokens::Token_Position, name);
    }
    // Moves past the closing name, matching or not, to reach ";". For "end Compiler;" the Scan
    // moves from Compiler to ";". For "end ;" no Scan is needed.
    if (!At(Token_Kind::TOK_SEMICOLON)) Scan();
    Prj::Expect_Token(Token_Kind::TOK_SEMICOLON, "`;`");
    Prj::Tree::Pop_End_Node();
  } else {
    // Neither form: the package is returned with no items.
    Errutil::Report_Error("expected IS or RENAMES", Tokens::Token_Position);
  }
  return package;
}

// string_type_declaration ::= TYPE name IS "(" literals ")"
Node_Ref Read_Type_Declaration(Node_Ref project) {
  const Node_Ref type = Prj::Tree::Create_Node(Prj::Tree::N_STRING_TYPE_DECLARATION);
  Prj::Tree::Set_Node_Location(type, Tokens::Token_Position);

  Scan();
  Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
  if (At(Token_Kind::TOK_IDENTIFIER)) {
    const Namet::Name_Ref name = Tokens::Current_Token_Name;
    Prj::Tree::Set_Node_Name(type, name);
    // A name already used by a string type or a variable is reported and left unchained, but the
    // literals are still read.
    if (Prj::Lookup::String_Type_Named(project, name) != Empty_Node) {
      Report("duplicate string type name " + Quoted(name), Tokens::Token_Position);
    } else if (Prj::Lookup::Variable_Named(project, name) != Empty_Node) {
      Report(Quoted(name) + " is already a variable name", Tokens::Token_Position);
    } else {
      // Head insertion, so the project's type chain runs newest first.
      Prj::Tree::Set_String_Type_Next(type, Prj::Tree::Project_First_String_Type(project));
      Prj::Tree::Set_Project_First_String_Type(project, type);
    }
    Scan();
  }
  Prj::Expect_Token(Token_Kind::TOK_IS, "IS");
  if (At(Token_Kind::TOK_IS)) Scan();
  Prj::Expect_Token(Token_Kind::TOK_LEFT_PAREN, "`(`");
  if (At(Token_Kind::TOK_LEFT_PAREN)) Scan();
  // The literals are read whether or not the "(" was there.
  Prj::Tree::Set_String_Type_First_Literal(type, Prj::Strt::Read_Type_Literals());
  Prj::Expect_Token(Token_Kind::TOK_RIGHT_PAREN, "`)`");
  if (At(Token_Kind::TOK_RIGHT_PAREN)) Scan();
  return type;
}

// variable_declaration ::= name [":" [project "."] type] ":=" expression
Node_Ref Read_Variable(Node_Ref project, Node_Ref package) {
  // Called with the variable's name as the current token.
  const Namet::Name_Ref name = Tokens::Current_Token_Name;
  const Node_Ref variable = Prj::Tree::Create_Node(Prj::Tree::N_VARIABLE_DECLARATION);
  Prj::Tree::Set_Node_Name(variable, name);
  Prj::Tree::Set_Node_Location(variable, Tokens::Token_Position);
  bool ok = true;

  Scan();
  if (At(Token_Kind::TOK_COLON)) {
    Scan();
    // The kind becomes typed as soon as ":" is seen, even if the type later proves unknown.
    Prj::Tree::Set_Tree_Kind(variable, Prj::Tree::N_TYPED_VARIABLE_DECLARATION);
    const Node_Ref type = Read_Variable_Type(project, ok);
    if (type != Empty_Node) Prj::Tree::Set_Variable_String_Type(variable, type);
  }

  Prj::Expect_Token(Token_Kind::TOK_COLON_EQUAL, "`:=`");
  // When the type or ":=" fails, the expression is still read so that parsing continues past it,
  // but the variable is not declared.
  ok = ok && At(Token_Kind::TOK_COLON_EQUAL);
  if (At(Token_Kind::TOK_COLON_EQUAL)) Scan();

  const Sinput::Position location = Tokens::Token_Position;
  const Node_Ref expression = Prj::Strt::Read_Expression(project, package);
  Prj::Tree::Set_Declaration_Expression(variable, expression);
  const Value_Kind kind = Prj::Tree::Node_Value_Kind(expression);
  // A list given to a typed variable is reported, and the variable still takes the LIST kind.
  if (Prj::Tree::Tree_Kind(variable) == Prj::Tree::N_TYPED_VARIABLE_DECLARATION &&
      kind == Value_Kind::LIST) {
    Errutil::Report_Error("expression must be a single string", location);
  }
  Prj::Tree::Set_Node_Value_Kind(variable, kind);

  // Inside a package the scope is that package. Otherwise, including inside a case construction at
  // project level, the scope is the project.
  if (ok) Declare_Variable(variable, package != Empty_Node ? package : project, location);
  return variable;
}

// case_construction ::= CASE reference IS {case_item} END CASE
// case_item ::= WHEN (OTHERS | labels) "=>" items
Node_Ref Read_Case_Block(int32_t first_attribute, Node_Ref project, Node_Ref package) {
  const Node_Ref construction = Prj::Tree::Create_Node(Prj::Tree::N_CASE_CONSTRUCTION);
  Prj::Tree::Set_Node_Location(construction, Tokens::Token_Position);
  Node_Ref string_type = Empty_Node;

  Scan();
  Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
  if (At(Token_Kind::TOK_IDENTIFIER)) {
    const Sinput::Position location = Tokens::Token_Position;
    const Node_Ref selector = Prj::Strt::Read_Reference(project, package);
    Prj::Tree::Set_Case_Variable(construction, selector);
    string_type = Case_String_Type(selector, location);
  } else if (!At(Token_Kind::TOK_IS)) {
    Scan();
  }

  Prj::Expect_Token(Token_Kind::TOK_IS, "IS");
  const bool pushed = At(Token_Kind::TOK_IS);
  if (pushed) {
    Set_Trailing_And_After(construction);
    Prj::Tree::Push_End_Node(construction);
    Scan();
  }

  // The labels of every alternative are read between this open and the close below, against the
  // selector's string type, which may be Empty_Node.
  Prj::Strt::Open_Case_Labels(string_type);
  Node_Ref previous = Empty_Node;
  while (At(Token_Kind::TOK_WHEN)) {
    const Node_Ref item = Prj::Tree::Create_Node(Prj::Tree::N_CASE_ITEM);
    Prj::Tree::Set_Node_Location(item, Tokens::Token_Position);
    // Alternatives are linked in source order, including a "when others" alternative, which is
    // linked before it is read.
    if (previous == Empty_Node) {
      Prj::Tree::Set_Case_First_Item(construction, item);
    } else {
      Prj::Tree::Set_Case_Item_Next(previous, item);
    }
    previous = item;
    if (!Read_Case_Item(item, first_attribute, project, package)) break;
  }
  Prj::Strt::Close_Case_Labels();

  Prj::Expect_Token(Token_Kind::TOK_END, "`END CASE`");
  if (pushed) Prj::Tree::Pop_End_Node();
  if (At(Token_Kind::TOK_END)) {
    Scan();
    Prj::Expect_Token(Token_Kind::TOK_CASE, "CASE");
  }
  // Moves past "case", or past whatever token stands where it was expected, to reach the ";".
  Scan();
  Prj::Expect_Token(Token_Kind::TOK_SEMICOLON, "`;`");
  Prj::Tree::Set_After_End_Target(construction);
  return construction;
}

}  // namespace Prj::Declarations
