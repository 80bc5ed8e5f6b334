// Reading expressions, variable and attribute references and external values
// into the project tree, with the value kind of each expression.
#include "prj_strt.h"

#include <string_view>

#include "err_vars.h"
#include "errutil.h"
#include "namet.h"
#include "osint.h"
#include "prj.h"
#include "prj_attr.h"
#include "prj_lookup.h"
#include "prj_tree.h"
#include "snames.h"
#include "stack_room.h"
#include "tokens.h"

namespace Prj::Strt {

constinit Table<Name_Part> Names{"Prj.Strt.Names", "prj-strt:88", 1, 10, 100};

namespace {

using Prj::Value_Kind;
using Prj::Tree::Empty_Node;
using Prj::Tree::Node_Ref;
using Tokens::Token_Kind;

// Lists open around the expression being read.
int32_t List_Depth = 0;

// Counts one level of nesting for as long as it lives, also when an
// exception ends the parse.
struct Nesting {
  Nesting() { ++List_Depth; }
  ~Nesting() { --List_Depth; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
};

bool At(Token_Kind kind) { return Tokens::Current_Token == kind; }
void Scan() { Prj::Tree::Scan_With_Comments(); }

// Reports a name-inserting template with up to two names.
void Report(std::string_view text, Sinput::Position flag, Namet::Name_Ref name_1,
            Namet::Name_Ref name_2 = Namet::Null_Name) {
  Err_Vars::Insert_Name_1 = name_1;
  Err_Vars::Insert_Name_2 = name_2;
  Errutil::Report_Error(text, flag);
}

// Parts first .. last of Names joined by "." into one name.
Namet::Name_Ref Joined_Name(int32_t first, int32_t last) {
  Prj::Text_Buffer_Last = 0;
  for (int32_t i = first; i <= last; ++i) {
    if (i > first) Prj::Append_To_Buffer(".");
    Prj::Append_To_Buffer(Prj::Lookup::Text_Of(Names[i].Part_Name));
  }
  return Osint::Enter_Name(std::string_view(&Prj::Text_Buffer[1], size_t(Prj::Text_Buffer_Last)));
}

// Skips everything up to the end of the file: what follows a construct
// nested too deeply is not read.
void Skip_To_End_Of_File() {
  while (!At(Token_Kind::TOK_EOF)) Scan();
}

// "(" [expression {"," expression}] ")", from the "(": an N_LITERAL_STRING_LIST.
Node_Ref Read_List(Node_Ref project, Node_Ref package) {
  Node_Ref list = Prj::Tree::Create_Node(Prj::Tree::N_LITERAL_STRING_LIST, Value_Kind::LIST);
  // Deeper than the limit, or than the stack holds; the first level does
  // not ask, the level of the declaration that holds it kept room for it.
  if (List_Depth >= Max_List_Depth || (List_Depth > 0 && !Stack_Room::Has_Room())) {
    Errutil::Report_Error("parentheses nested too deeply", Tokens::Token_Position);
    Skip_To_End_Of_File();
    return list;
  }
  const Nesting nesting;
  Scan();
  if (At(Token_Kind::TOK_RIGHT_PAREN)) {
    Scan();
    return list;
  }
  Node_Ref previous = Empty_Node;
  for (;;) {
    const Sinput::Position member_location = Tokens::Token_Position;
    const Node_Ref member = Read_Expression(project, package);
    if (Prj::Tree::Node_Value_Kind(member) == Value_Kind::LIST) {
      Errutil::Report_Error("single expression expected", member_location);
    }
    if (previous == Empty_Node) {
      Prj::Tree::Set_List_First_Expression(list, member);
    } else {
      Prj::Tree::Set_Expression_Next(previous, member);
    }
    previous = member;
    if (!At(Token_Kind::TOK_COMMA)) break;
    Scan();
  }
  Prj::Expect_Token(Token_Kind::TOK_RIGHT_PAREN, "`)`");
  if (At(Token_Kind::TOK_RIGHT_PAREN)) Scan();
  return list;
}

// The operand of one term, read from the current token, and the kind it
// leaves. `readable` is False when no operand can start here.
struct Operand {
  Node_Ref Node = Empty_Node;
  Value_Kind Kind = Value_Kind::UNDEFINED;
  bool Readable = true;
};

Operand Read_Operand(Value_Kind kind, Node_Ref project, Node_Ref package) {
  Operand result{Empty_Node, kind, true};
  const Sinput::Position location = Tokens::Token_Position;
  switch (Tokens::Current_Token) {
    case Token_Kind::TOK_LEFT_PAREN:
      if (kind == Value_Kind::SINGLE) {
        Errutil::Report_Error("literal string list cannot appear in a string", location);
      }
      result.Kind = Value_Kind::LIST;
      result.Node = Read_List(project, package);
      break;

    case Token_Kind::TOK_STRING_LITERAL:
      if (kind == Value_Kind::UNDEFINED) result.Kind = Value_Kind::SINGLE;
      result.Node = Prj::Tree::Create_Node(Prj::Tree::N_LITERAL_STRING);
      Prj::Tree::Set_Node_String_Value(result.Node, Tokens::Current_Token_Name);
      Scan();
      break;

    case Token_Kind::TOK_IDENTIFIER: {
      result.Node = Read_Reference(project, package);
      if (result.Node == Empty_Node) break;
      const Value_Kind reference = Prj::Tree::Node_Value_Kind(result.Node);
      if (kind == Value_Kind::UNDEFINED) {
        result.Kind = reference;
      } else if (kind == Value_Kind::SINGLE && reference == Value_Kind::LIST) {
        Errutil::Report_Error("list variable cannot appear in single string expression", location);
        result.Kind = Value_Kind::LIST;
      }
      break;
    }

    case Token_Kind::TOK_PROJECT: {
      Scan();
      Prj::Expect_Token(Token_Kind::TOK_APOSTROPHE, "`''`");
      if (!At(Token_Kind::TOK_APOSTROPHE)) break;
      result.Node = Read_Attribute_Reference(1, project, Empty_Node);
      if (result.Node == Empty_Node) break;
      const Value_Kind reference = Prj::Tree::Node_Value_Kind(result.Node);
      if (kind == Value_Kind::UNDEFINED) {
        result.Kind = reference;
      } else if (kind == Value_Kind::SINGLE && reference == Value_Kind::LIST) {
        // Unlike a list variable, the expression stays a single string.
        Errutil::Report_Error("lists cannot appear in single string expression", location);
      }
      break;
    }

    case Token_Kind::TOK_EXTERNAL:
      if (kind == Value_Kind::UNDEFINED) result.Kind = Value_Kind::SINGLE;
      result.Node = Read_External();
      break;

    default:
      Errutil::Report_Error("cannot be part of an expression", location);
      result.Readable = false;
      break;
  }
  return result;
}

// Resolves the prefix of an attribute reference of `count` name parts and
// reads the attribute from the apostrophe.
Node_Ref Read_Prefixed_Attribute(int32_t count, Node_Ref project, Node_Ref package) {
  using Prj::Lookup::Member_Kind;
  // The name of the project the prefix names, when it names one.
  Namet::Name_Ref project_name = Namet::Null_Name;
  Node_Ref referenced = Empty_Node;
  Node_Ref referenced_package = package;
  int32_t first_attribute = 0;
  const Name_Part first = Names[1];
  if (count == 1) {
    const int32_t catalogue = Prj::Lookup::Catalogue_Package_Named(first.Part_Name);
    if (catalogue != 0) first_attribute = Prj::Attr::Packages[catalogue].Attribute_Chain_Start;
    referenced = Prj::Lookup::Project_Meant(project, first.Part_Name);
    if (referenced != Empty_Node) {
      project_name = first.Part_Name;
      first_attribute = 1;
      referenced_package = Empty_Node;
    } else if (first_attribute == 0) {
      Report("unknown project %", first.Part_Location, first.Part_Name);
      first_attribute = 1;
    } else {
      // A package of the current project.
      referenced_package = Prj::Lookup::Package_Named(project, first.Part_Name);
      if (referenced_package == Empty_Node) {
        Report("package % not yet defined", first.Part_Location, first.Part_Name);
      }
    }
  } else {
    const Namet::Name_Ref whole = Joined_Name(1, count);
    const Namet::Name_Ref longer = Joined_Name(1, count - 1);
    const Name_Part last = Names[count];
    first_attribute = 1;
    referenced_package = Empty_Node;
    referenced = Prj::Lookup::Project_Meant(project, whole);
    if (referenced != Empty_Node) {
      project_name = whole;
    } else {
      // The package, and so the project it is taken from.
      referenced = Prj::Lookup::Project_Meant(project, longer, Member_Kind::PACKAGE, last.Part_Name);
      if (referenced == Empty_Node) {
        Report("unknown projects % or %", first.Part_Location, whole, longer);
      } else {
        referenced_package = Prj::Lookup::Package_Named(referenced, last.Part_Name);
        if (referenced_package == Empty_Node) {
          Report("package % not declared in project %", last.Part_Location, last.Part_Name, longer);
        } else {
          const int32_t catalogue = Prj::Tree::Package_Catalogue_Index(referenced_package);
          first_attribute = Prj::Attr::Packages[catalogue].Attribute_Chain_Start;
        }
      }
    }
  }
  const Node_Ref reference = Read_Attribute_Reference(first_attribute, referenced, referenced_package);
  // A project-level attribute is taken from the project that declares it.
  if (project_name != Namet::Null_Name && reference != Empty_Node &&
      Prj::Tree::Node_Name(reference) != Namet::Null_Name) {
    Prj::Tree::Set_Referenced_Project(
        reference, Prj::Lookup::Project_Meant(project, project_name, Member_Kind::ATTRIBUTE,
                                              Prj::Tree::Node_Name(reference)));
  }
  return reference;
}

// Resolves a variable reference of `count` name parts (`complete` False when
// the dotted name broke off) and skips an index after it.
Node_Ref Read_Variable_Reference(int32_t count, bool complete, Node_Ref project, Node_Ref package) {
  using Prj::Lookup::Member_Kind;
  const Node_Ref reference = Prj::Tree::Create_Node(Prj::Tree::N_VARIABLE_REFERENCE);
  Node_Ref referenced = Empty_Node;
  Node_Ref referenced_package = Empty_Node;
  bool ok = complete;
  if (ok) {
    const Name_Part last = Names[count];
    Prj::Tree::Set_Node_Name(reference, last.Part_Name);
    if (count == 2) {
      referenced = Prj::Lookup::Project_Meant(project, Names[1].Part_Name, Member_Kind::VARIABLE,
                                              last.Part_Name);
      if (referenced == Empty_Node) {
        referenced_package = Prj::Lookup::Package_Named(project, Names[1].Part_Name);
        if (referenced_package == Empty_Node) {
          Report("unknown package or project %", Names[1].Part_Location, Names[1].Part_Name);
          ok = false;
        }
      }
    } else if (count >= 3) {
      const Namet::Name_Ref longer = Joined_Name(1, count - 1);
      referenced = Prj::Lookup::Project_Meant(project, longer, Member_Kind::VARIABLE, last.Part_Name);
      if (referenced == Empty_Node) {
        const Namet::Name_Ref shorter = Joined_Name(1, count - 2);
        const Name_Part package_part = Names[count - 1];
        referenced = Prj::Lookup::Project_Meant(project, shorter, Member_Kind::PACKAGE,
                                                package_part.Part_Name);
        if (referenced == Empty_Node) {
          Report("unknown projects % or %", Names[1].Part_Location, longer, shorter);
          ok = false;
        } else {
          referenced_package = Prj::Lookup::Package_Named(referenced, package_part.Part_Name);
          if (referenced_package == Empty_Node) {
            Report("unknown package %", package_part.Part_Location, package_part.Part_Name);
            ok = false;
          }
        }
      }
    }
    if (ok) {
      Prj::Tree::Set_Referenced_Project(reference, referenced);
      Prj::Tree::Set_Reference_Package(reference, referenced_package);
      Node_Ref declaration = Empty_Node;
      if (referenced_package != Empty_Node) {
        declaration = Prj::Lookup::Variable_Named(referenced_package, last.Part_Name);
      } else if (referenced == Empty_Node && package != Empty_Node) {
        declaration = Prj::Lookup::Variable_Named(package, last.Part_Name);
        if (declaration == Empty_Node) declaration = Prj::Lookup::Variable_Named(project, last.Part_Name);
      } else {
        declaration = Prj::Lookup::Variable_Named(referenced != Empty_Node ? referenced : project,
                                                  last.Part_Name);
      }
      if (declaration == Empty_Node) {
        Report("unknown variable %", last.Part_Location, last.Part_Name);
      } else {
        Prj::Tree::Set_Node_Value_Kind(reference, Prj::Tree::Node_Value_Kind(declaration));
        if (Prj::Tree::Tree_Kind(declaration) == Prj::Tree::N_TYPED_VARIABLE_DECLARATION) {
          const Node_Ref type = Prj::Tree::Variable_String_Type(declaration);
          if (type != Empty_Node) Prj::Tree::Set_Variable_String_Type(reference, type);
        }
      }
    }
  }
  if (At(Token_Kind::TOK_LEFT_PAREN)) {
    // An error of its own: as a continuation it would take the class of
    // whatever message came before and could vanish with it.
    Errutil::Report_Error("variables cannot be associative arrays", Tokens::Token_Position);
    Scan();
    Prj::Expect_Token(Token_Kind::TOK_STRING_LITERAL, "literal string");
    if (At(Token_Kind::TOK_STRING_LITERAL)) {
      Scan();
      Prj::Expect_Token(Token_Kind::TOK_RIGHT_PAREN, "`)`");
      if (At(Token_Kind::TOK_RIGHT_PAREN)) Scan();
    }
  }
  return reference;
}

}  // namespace

void Add_Name_Part(Namet::Name_Ref name, Sinput::Position location) {
  Names.Add_Item(Name_Part{name, location});
}

// expression ::= term {"&" term}
Node_Ref Read_Expression(Node_Ref project, Node_Ref package) {
  const Node_Ref expression = Prj::Tree::Create_Node(Prj::Tree::N_EXPRESSION);
  Prj::Tree::Set_Node_Location(expression, Tokens::Token_Position);
  const Concatenation terms = Read_Concatenation(Value_Kind::UNDEFINED, project, package);
  Prj::Tree::Set_Expression_First_Term(expression, terms.First_Term);
  Prj::Tree::Set_Node_Value_Kind(expression, terms.Kind);
  return expression;
}

// term ::= "(" list ")" | string_literal | reference | project'attribute
//        | external_value
// Read as a loop over the "&" chain, so that a long concatenation costs no
// stack.
Concatenation Read_Concatenation(Value_Kind kind, Node_Ref project, Node_Ref package) {
  Concatenation result{Empty_Node, kind};
  Node_Ref previous = Empty_Node;
  for (;;) {
    const Node_Ref term = Prj::Tree::Create_Node(Prj::Tree::N_TERM);
    Prj::Tree::Set_Node_Location(term, Tokens::Token_Position);
    const Operand operand = Read_Operand(result.Kind, project, package);
    // A term without a readable operand is dropped and ends the expression.
    if (!operand.Readable) return result;
    result.Kind = operand.Kind;
    Prj::Tree::Set_Term_Operand(term, operand.Node);
    if (previous == Empty_Node) {
      result.First_Term = term;
    } else {
      Prj::Tree::Set_Term_Next(previous, term);
    }
    previous = term;
    if (!At(Token_Kind::TOK_AMPERSAND)) return result;
    Scan();
  }
}

// reference ::= name {"." name} ["'" attribute ["(" string_literal ")"]]
Node_Ref Read_Reference(Node_Ref project, Node_Ref package) {
  Names.Set_Top(0);
  bool complete = true;
  for (;;) {
    Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
    if (!At(Token_Kind::TOK_IDENTIFIER)) {
      complete = false;
      break;
    }
    Add_Name_Part(Tokens::Current_Token_Name, Tokens::Token_Position);
    Scan();
    if (!At(Token_Kind::TOK_DOT)) break;
    Scan();
  }
  const int32_t count = Names.Top();
  if (complete && At(Token_Kind::TOK_APOSTROPHE)) {
    return Read_Prefixed_Attribute(count, project, package);
  }
  return Read_Variable_Reference(count, complete, project, package);
}

void Check_Switches_Index(Namet::Name_Ref attribute, Node_Ref package) {
  if (package == Empty_Node || Prj::Tree::Node_Name(package) != Snames::Name_Compiler ||
      attribute != Snames::Name_Switches) {
    return;
  }
  // The file name is written into a variable name, a reference to it, a
  // rule's target and its prerequisite. There a blank, '=', ':', '#', '$'
  // or ';' would make another variable, rule, comment, reference or
  // command; '|' an order-only prerequisite, '%' a pattern rule, '(' or ')'
  // a reference cut short, and '*', '?' or '[' a wildcard that make matches
  // against the files on disk. A control character cannot stand in a string
  // at all.
  struct Special {
    char c;
    std::string_view what_make_does;
  };
  static constexpr std::string_view name = "cannot read in a variable name",
                                    rule = "cannot read in a rule",
                                    pattern = "expands as a file-name pattern in a rule",
                                    reference = "cannot read in a variable reference";
  static constexpr Special Characters[] = {
      {' ', name},    {'=', name},      {':', name},      {'#', name},    {'$', name},
      {';', rule},    {'|', rule},      {'%', rule},      {'*', pattern}, {'?', pattern},
      {'[', pattern}, {'(', reference}, {')', reference},
  };
  for (char c : Prj::Lookup::Text_Of(Tokens::Current_Token_Name)) {
    for (const Special& character : Characters) {
      if (c != character.c) continue;
      // `'c` quotes the one character whatever it is in a message template.
      const std::string shown = c == ' ' ? std::string("a blank") : std::string("`'") + c + '`';
      Errutil::Report_Error("Switches index holds " + shown + ", which make " +
                                std::string(character.what_make_does),
                            Tokens::Token_Position);
      return;
    }
  }
}

// attribute_reference ::= "'" name ["(" string_literal ")"]
Node_Ref Read_Attribute_Reference(int32_t first_attribute, Node_Ref project, Node_Ref package) {
  const Node_Ref reference =
      Prj::Tree::Create_Node(Prj::Tree::N_ATTRIBUTE_REFERENCE);
  Prj::Tree::Set_Node_Location(reference, Tokens::Token_Position);
  Scan();
  Prj::Lookup::Body_As_Identifier();
  Prj::Expect_Token(Token_Kind::TOK_IDENTIFIER, "identifier");
  if (!At(Token_Kind::TOK_IDENTIFIER)) return reference;

  const Namet::Name_Ref name = Tokens::Current_Token_Name;
  Prj::Tree::Set_Node_Name(reference, name);
  const int32_t entry = Prj::Lookup::Attribute_Named(first_attribute, name);
  if (entry == 0) {
    Report("unknown attribute %", Tokens::Token_Position, name);
    Scan();
    return Empty_Node;
  }
  const Prj::Attr::Attribute_Entry attribute = Prj::Attr::Attributes[entry];
  Prj::Tree::Set_Referenced_Project(reference, project);
  Prj::Tree::Set_Reference_Package(reference, package);
  Prj::Tree::Set_Node_Value_Kind(reference, attribute.Value_Kind);
  Prj::Tree::Set_Attribute_Index_Ignores_Case(
      reference,
      attribute.Array_Kind == Prj::Attr::Attribute_Array_Kind::CASE_INSENSITIVE_ASSOCIATIVE_ARRAY);
  Scan();
  if (attribute.Array_Kind != Prj::Attr::Attribute_Array_Kind::SINGLE) {
    Prj::Expect_Token(Token_Kind::TOK_LEFT_PAREN, "`(`");
    if (At(Token_Kind::TOK_LEFT_PAREN)) {
      Scan();
      Prj::Expect_Token(Token_Kind::TOK_STRING_LITERAL, "literal string");
      if (At(Token_Kind::TOK_STRING_LITERAL)) {
        Check_Switches_Index(Prj::Lookup::Attribute_Synonym(name), package);
        Prj::Tree::Set_Attribute_Index(reference, Tokens::Current_Token_Name);
        Scan();
        Prj::Expect_Token(Token_Kind::TOK_RIGHT_PAREN, "`)`");
        if (At(Token_Kind::TOK_RIGHT_PAREN)) Scan();
      }
    }
  }
  Prj::Tree::Set_Node_Name(reference, Prj::Lookup::Attribute_Synonym(name));
  return reference;
}

// external_value ::= EXTERNAL "(" string_literal ["," string_literal] ")"
Node_Ref Read_External() {
  const Node_Ref external = Prj::Tree::Create_Node(Prj::Tree::N_EXTERNAL_VALUE, Value_Kind::SINGLE);
  Prj::Tree::Set_Node_Location(external, Tokens::Token_Position);
  Scan();
  Prj::Expect_Token(Token_Kind::TOK_LEFT_PAREN, "`(`");
  if (At(Token_Kind::TOK_LEFT_PAREN)) Scan();
  Prj::Expect_Token(Token_Kind::TOK_STRING_LITERAL, "literal string");
  if (!At(Token_Kind::TOK_STRING_LITERAL)) return external;

  const Node_Ref name = Prj::Tree::Create_Node(Prj::Tree::N_LITERAL_STRING, Value_Kind::SINGLE);
  Prj::Tree::Set_Node_String_Value(name, Tokens::Current_Token_Name);
  Prj::Tree::Set_External_Name_Expression(external, name);
  Scan();
  if (At(Token_Kind::TOK_RIGHT_PAREN)) {
    Scan();
  } else if (At(Token_Kind::TOK_COMMA)) {
    Scan();
    Prj::Expect_Token(Token_Kind::TOK_STRING_LITERAL, "literal string");
    if (At(Token_Kind::TOK_STRING_LITERAL)) {
      const Node_Ref fallback = Prj::Tree::Create_Node(Prj::Tree::N_LITERAL_STRING, Value_Kind::SINGLE);
      Prj::Tree::Set_Node_String_Value(fallback, Tokens::Current_Token_Name);
      Prj::Tree::Set_External_Default(external, fallback);
      Scan();
      Prj::Expect_Token(Token_Kind::TOK_RIGHT_PAREN, "`)`");
    }
    if (At(Token_Kind::TOK_RIGHT_PAREN)) Scan();
  } else {
    Errutil::Report_Error("`,` or `)` expected", Tokens::Token_Position);
  }
  return external;
}

}  // namespace Prj::Strt
