// Which project files the context clause and the extends clause of a project
// file name, how they are linked into the tree, and the checks between them:
// cycles, files read before, extends all and its implicit extensions.
#include <string>
#include <string_view>
#include <vector>

#include "err_vars.h"
#include "errutil.h"
#include "namet.h"
#include "osint.h"
#include "prj.h"
#include "prj_lookup.h"
#include "prj_part.h"
#include "prj_part_internal.h"
#include "prj_tree.h"
#include "snames.h"
#include "tokens.h"

namespace Prj::Part {

namespace {

using Prj::Tree::Empty_Node;
using Prj::Tree::Node_Ref;
using Tokens::Token_Kind;

int32_t Hash_Node(int32_t node) { return Prj::Tree::Node_Hash(node); }

// The projects an extends-all main project must extend implicitly (element:
// the project itself), and the projects walked while collecting them.
Int_Map Implicit_Candidates{"Prj.Part.Implicit_Candidates", "prj-part:131", Hash_Node};
Int_Map Visited{"Prj.Part.Visited", "prj-part:141", Hash_Node};
// Clause node (with clause, or project for its extends clause) -> its
// Clause_Finding plus one.
Int_Map Findings{"Prj.Part.Findings", "prj-part:150", Hash_Node};

void Scan() { Prj::Tree::Scan_With_Comments(); }

Node_Ref Declaration_Of(Node_Ref project) { return Prj::Tree::Project_Declaration_Node(project); }

// The project that the project's declaration extends; 0 when it has no
// declaration or extends nothing.
Node_Ref Extended_Of(Node_Ref project) {
  const Node_Ref declaration = Declaration_Of(project);
  return declaration == Empty_Node ? Empty_Node : Prj::Tree::Declaration_Extended_Project(declaration);
}

// The project that extends this one, 0 when none.
Node_Ref Extending_Of(Node_Ref project) {
  const Node_Ref declaration = Declaration_Of(project);
  return declaration == Empty_Node ? Empty_Node : Prj::Tree::Declaration_Extending_Project(declaration);
}

// The last project of the chain of projects extending `project`.
Node_Ref Last_Extension_Of(Node_Ref project) {
  Node_Ref last = project;
  // Each project is read once, so the chain cannot be longer than the tree.
  for (int32_t steps = 0; steps < 1000000; ++steps) {
    const Node_Ref next = Extending_Of(last);
    if (next == Empty_Node) break;
    last = next;
  }
  return last;
}

// True when the project was read from the file of this canonical path (and
// is not a project that stands in for that file's project).
bool Is_File_Of(Node_Ref project, const std::string& canonical_path) {
  std::string own = Prj::Lookup::Text_Of(Prj::Tree::Node_Path(project));
  Osint::Fold_File_Name_Case(own);
  return own == canonical_path;
}

// "\imported by {" for every file of the stack from `from` down to the first.
void Report_Importers(int32_t from, Sinput::Position flag) {
  for (int32_t entry = from; entry >= 1; --entry) {
    Report_Name("\\imported by {", flag, Project_Stack[entry].Stack_Path);
  }
}

}  // namespace

void Reset_Import_Tables() {
  Implicit_Candidates.Reset();
  Visited.Reset();
  Findings.Reset();
}

void Record_Finding(Node_Ref clause, Clause_Finding finding) {
  Findings.Set(clause, static_cast<int32_t>(finding) + 1);
}

Clause_Finding Finding_Of(Node_Ref clause) {
  const int32_t recorded = Findings.Get(clause);
  return recorded == 0 ? Clause_Finding::NOT_RECORDED : static_cast<Clause_Finding>(recorded - 1);
}

namespace {

// How a clause of path clause_path, written in the project whose directory
// is importer_directory, found its file and the project reached from it:
// AS_WRITTEN only when the file was where the path puts it and the path's
// directory part, read lexically (as make reads it) against the importer's
// directory, names the reached project's directory; through a link the two
// may differ.
Clause_Finding Finding_Of_Found(const Found_File& found, std::string_view clause_path,
                                const std::string& importer_directory, Node_Ref reached) {
  if (!found.As_Written || reached == Empty_Node) return Clause_Finding::ELSEWHERE;
  const size_t last = clause_path.find_last_of("/\\");
  const std::string directory =
      last == std::string_view::npos ? "./" : std::string(clause_path.substr(0, last + 1));
  std::string named = Osint::Lexically_Normal(
      Osint::Is_Absolute_Path(directory) ? directory : importer_directory + '/' + directory);
  std::string own = Prj::Lookup::Text_Of(Prj::Tree::Project_Directory(reached));
  Osint::Fold_File_Name_Case(named);
  Osint::Fold_File_Name_Case(own);
  return named == own ? Clause_Finding::AS_WRITTEN : Clause_Finding::ELSEWHERE;
}

}  // namespace

// context_clause ::= {[LIMITED] WITH string_literal {"," string_literal} ";"}
int32_t Collect_Imports() {
  int32_t first = 0;
  int32_t last = 0;
  while (At(Token_Kind::TOK_WITH) || At(Token_Kind::TOK_LIMITED)) {
    Node_Ref clause = Prj::Tree::Create_Node(Prj::Tree::N_WITH_CLAUSE);
    const bool limited = At(Token_Kind::TOK_LIMITED);
    if (limited) {
      Scan();
      Prj::Expect_Token(Token_Kind::TOK_WITH, "WITH");
      if (!At(Token_Kind::TOK_WITH)) return first;
    }
    for (;;) {
      Scan();
      Prj::Expect_Token(Token_Kind::TOK_STRING_LITERAL, "literal string");
      if (!At(Token_Kind::TOK_STRING_LITERAL)) return first;
      Withs.Add_Item(Import_Entry{Tokens::Current_Token_Name, Tokens::Token_Position, limited, clause, 0});
      if (first == 0) {
        first = Withs.Top();
      } else {
        Withs[last].Next_Import = Withs.Top();
      }
      last = Withs.Top();
      Scan();
      if (At(Token_Kind::TOK_SEMICOLON)) {
        Prj::Tree::Set_Trailing_Target(clause);
        Prj::Tree::Set_After_Target(clause);
        Scan();
        break;
      }
      if (!At(Token_Kind::TOK_COMMA)) {
        // The token is left for the next clause, if it starts one.
        Errutil::Report_Error("expected comma or semi colon", Tokens::Token_Position);
        break;
      }
      clause = Prj::Tree::Create_Node(Prj::Tree::N_WITH_CLAUSE);
    }
  }
  return first;
}

Node_Ref Resolve_Imports(int32_t first, Namet::Name_Ref project_directory, Extension_Kind kind) {
  const std::string directory = Prj::Lookup::Text_Of(project_directory);
  Node_Ref result = Empty_Node;
  Node_Ref current = Empty_Node;
  for (int32_t index = first; index != 0; index = Withs[index].Next_Import) {
    const Import_Entry entry = Withs[index];
    const Found_File found = Find_Project_File(Prj::Lookup::Text_Of(entry.Import_Path), directory);
    const std::string& path = found.Path;
    if (path.empty()) {
      Report_Name("unknown project file: {", entry.Import_Location, entry.Import_Path);
      if (Project_Stack.Top() > 1) Report_Importers(Project_Stack.Top(), entry.Import_Location);
      continue;
    }

    const Node_Ref previous = current;
    current = entry.Clause_Node;
    if (previous == Empty_Node) {
      result = current;
    } else {
      Prj::Tree::Set_Import_Next(previous, current);
    }
    Prj::Tree::Set_Node_String_Value(current, entry.Import_Path);
    Prj::Tree::Set_Node_Location(current, entry.Import_Location);

    // A limited with may name a file being read, as long as the importer is
    // not the main project file.
    Node_Ref imported = Empty_Node;
    Node_Ref stands_in_for = Empty_Node;
    if (entry.Is_Limited && Project_Stack.Top() > 1) {
      const Namet::Name_Ref again = Osint::Enter_Name(Normalize_Path(path));
      for (int32_t stacked = 1; stacked <= Project_Stack.Top(); ++stacked) {
        if (Project_Stack[stacked].Stack_Path == again) {
          imported = Project_Stack[stacked].Stack_Project;
          break;
        }
      }
    }
    if (imported == Empty_Node) {
      imported = Read_Project_File(path, false, kind);
      stands_in_for = Last_Read_Stands_In_For;
      if (Last_Read_Unreadable) {
        Report_Name("project file { cannot be read", entry.Import_Location, Osint::Enter_Name(path));
      }
    }

    if (imported == Empty_Node) {
      current = previous;
      if (current == Empty_Node) {
        result = Empty_Node;
      } else {
        Prj::Tree::Set_Import_Next(current, Empty_Node);
      }
    } else {
      Prj::Tree::Set_Referenced_Project(current, imported, entry.Is_Limited);
      if (stands_in_for != Empty_Node) Prj::Lookup::Remember_Redirected_Clause(current, stands_in_for);
      Prj::Tree::Set_Node_Name(current, Prj::Tree::Node_Name(imported));
      Prj::Tree::Set_Node_Path(current, Osint::Enter_Name(path));
      Record_Finding(current, !Is_File_Of(imported, path)
                                  ? Clause_Finding::REDIRECTED
                                  : Finding_Of_Found(found, Prj::Lookup::Text_Of(entry.Import_Path),
                                                     directory, imported));
    }
  }
  return result;
}

bool Report_Circularity(Namet::Name_Ref canonical_path, Namet::Name_Ref normalized_path) {
  bool on_stack = false;
  for (int32_t entry = 1; entry <= Project_Stack.Top() && !on_stack; ++entry) {
    on_stack = Project_Stack[entry].Stack_Path == canonical_path;
  }
  if (!on_stack) return false;

  const Sinput::Position flag = Tokens::Token_Position;
  Errutil::Report_Error("circular dependency detected", flag);
  Report_Name("\\  { is imported by", flag, normalized_path);
  for (int32_t entry = Project_Stack.Top(); entry >= 1; --entry) {
    const Namet::Name_Ref path = Project_Stack[entry].Stack_Path;
    if (path == canonical_path) {
      Report_Name("\\  {", flag, path);
      break;
    }
    Report_Name("\\  { which itself is imported by", flag, path);
  }
  return true;
}

bool Already_Loaded(Namet::Name_Ref canonical_path, bool extended, Extension_Kind from_extended,
                    Node_Ref& project) {
  const Node_Ref known = Project_Of_Path(canonical_path);
  if (known == Empty_Node) return false;
  const Prj::Tree::Project_Name_Entry entry =
      Prj::Tree::Projects_By_Name::Get(Prj::Tree::Node_Name(known));
  project = known;
  if (extended) {
    Errutil::Report_Error(entry.Reached_By_Extension
                              ? "cannot extend the same project file several times"
                              : "cannot extend an already imported project file",
                          Tokens::Token_Position);
  } else if (entry.Reached_By_Extension) {
    if (from_extended == Extension_Kind::NONE) {
      Errutil::Report_Error("cannot import an already extended project file", Tokens::Token_Position);
    } else {
      project = Last_Extension_Of(known);
      if (project != known) Last_Read_Stands_In_For = known;
    }
  }
  return true;
}

// extends_clause ::= EXTENDS [ALL] string_literal
Node_Ref Read_Extends_Clause(Node_Ref project) {
  Scan();
  if (At(Token_Kind::TOK_ALL)) {
    Prj::Tree::Mark_Project_Extends_All(project);
    Scan();
  }
  Prj::Expect_Token(Token_Kind::TOK_STRING_LITERAL, "literal string");
  if (!At(Token_Kind::TOK_STRING_LITERAL)) return Empty_Node;

  const Namet::Name_Ref literal = Tokens::Current_Token_Name;
  Prj::Tree::Set_Project_Extended_Path(project, literal);
  const std::string directory = Prj::Lookup::Text_Of(Prj::Tree::Project_Directory(project));
  const Found_File found = Find_Project_File(Prj::Lookup::Text_Of(literal), directory);
  const std::string& path = found.Path;
  Node_Ref extended = Empty_Node;
  if (path.empty()) {
    const Sinput::Position flag = Tokens::Token_Position;
    Report_Name("unknown project file: {", flag, literal);
    const int32_t top = Project_Stack.Top();
    if (top > 1) {
      Report_Name("\\extended by {", flag, Project_Stack[top].Stack_Path);
      Report_Importers(top - 1, flag);
    }
  } else {
    const bool all = Prj::Tree::Project_Extends_All(project);
    extended = Read_Project_File(path, true, all ? Extension_Kind::EXTENDING_ALL : Extension_Kind::NONE);
    Record_Finding(project, Finding_Of_Found(found, Prj::Lookup::Text_Of(literal), directory, extended));
    if (Last_Read_Unreadable) {
      Report_Name("project file { cannot be read", Tokens::Token_Position, Osint::Enter_Name(path));
    }
    // A project that extends an extends-all project extends all itself.
    if (extended != Empty_Node && Prj::Tree::Project_Extends_All(extended)) {
      Prj::Tree::Mark_Project_Extends_All(project);
    }
  }
  Scan();
  return extended;
}

void Check_Extending_All_Imports(Node_Ref project) {
  for (Node_Ref with = Prj::Tree::Project_First_Import(project); with != Empty_Node;
       with = Prj::Tree::Import_Next(with)) {
    const Node_Ref imported = Prj::Tree::Referenced_Project(with);
    if (imported != Empty_Node && Prj::Tree::Project_Extends_All(imported)) {
      Report_Name("cannot import extending-all project {", Tokens::Token_Position,
                  Prj::Tree::Node_Name(imported));
      return;
    }
  }
}

void Extend_All_Root(Node_Ref root) {
  Implicit_Candidates.Reset();
  Visited.Reset();
  Visited.Set(root, 1);
  Mark_Extended_Imports(Extended_Of(root), false);

  for (Node_Ref with = Prj::Tree::Project_First_Import(root); with != Empty_Node;
       with = Prj::Tree::Import_Next(with)) {
    const Node_Ref imported = Prj::Tree::Referenced_Project(with);
    if (imported == Empty_Node) continue;
    if (Extended_Of(imported) != Empty_Node) {
      // What a directly imported project extends is extended already.
      for (Node_Ref extended = Extended_Of(imported); extended != Empty_Node;
           extended = Extended_Of(extended)) {
        Implicit_Candidates.Remove(extended);
      }
    } else if (Implicit_Candidates.Get(imported) != 0) {
      Errutil::Report_Error("this project cannot be imported directly", Prj::Tree::Node_Location(with));
    }
  }

  Implicit_Candidates.For_Each([root](int32_t candidate) { Add_Implicit_Extension(candidate, root); });
}

// Depth first from `project`, each project before what it imports (in
// order) and then what it extends, as a recursion would visit them, but with
// a list of its own for the projects still to visit: the walk may go deeper
// than the chain of files read one inside another.
void Mark_Extended_Imports(Node_Ref project, bool candidate) {
  struct Pending {
    Node_Ref Project;
    bool Candidate;
  };
  std::vector<Pending> pending{{project, candidate}};
  std::vector<Node_Ref> imports;
  while (!pending.empty()) {
    const Pending next = pending.back();
    pending.pop_back();
    if (next.Project == Empty_Node || Visited.Get(next.Project) != 0) continue;
    Visited.Set(next.Project, 1);
    const Node_Ref extended = Extended_Of(next.Project);
    if (next.Candidate && extended == Empty_Node) Implicit_Candidates.Set(next.Project, next.Project);
    pending.push_back({extended, false});
    imports.clear();
    for (Node_Ref with = Prj::Tree::Project_First_Import(next.Project); with != Empty_Node;
         with = Prj::Tree::Import_Next(with)) {
      imports.push_back(Prj::Tree::Referenced_Project(with));
    }
    for (auto imported = imports.rbegin(); imported != imports.rend(); ++imported) {
      pending.push_back({*imported, true});
    }
  }
}

void Add_Implicit_Extension(Node_Ref extended, Node_Ref root) {
  const std::string name = "v$" + Prj::Lookup::Text_Of(Prj::Tree::Node_Name(extended));
  const Namet::Name_Ref directory = Path_Directory(Prj::Tree::Node_Path(root));

  const Node_Ref project = Prj::Tree::Create_Node(Prj::Tree::N_PROJECT);
  const Node_Ref with = Prj::Tree::Create_Node(Prj::Tree::N_WITH_CLAUSE);
  const Node_Ref declaration = Prj::Tree::Create_Node(Prj::Tree::N_PROJECT_DECLARATION);
  const Node_Ref item = Prj::Tree::Create_Node(Prj::Tree::N_DECLARATIVE_ITEM);
  const Node_Ref attribute = Prj::Tree::Create_Node(Prj::Tree::N_ATTRIBUTE_DECLARATION, Prj::Value_Kind::LIST);
  const Node_Ref expression = Prj::Tree::Create_Node(Prj::Tree::N_EXPRESSION, Prj::Value_Kind::LIST);
  const Node_Ref term = Prj::Tree::Create_Node(Prj::Tree::N_TERM, Prj::Value_Kind::LIST);
  const Node_Ref list = Prj::Tree::Create_Node(Prj::Tree::N_LITERAL_STRING_LIST, Prj::Value_Kind::LIST);

  const Namet::Name_Ref implicit_name = Osint::Enter_Name(name);
  std::string root_path = Prj::Lookup::Text_Of(Prj::Tree::Node_Path(root));
  size_t cut = root_path.size();
  while (cut > 0 && !Osint::Is_Dir_Separator(root_path[cut - 1])) --cut;
  const Namet::Name_Ref implicit_path = Osint::Enter_Name(root_path.substr(0, cut) + name);

  Prj::Tree::Set_Node_Name(with, implicit_name);
  Prj::Tree::Set_Node_Path(with, implicit_path);
  Prj::Tree::Set_Referenced_Project(with, project, false);
  Prj::Tree::Set_Import_Next(with, Prj::Tree::Project_First_Import(root));
  Prj::Tree::Set_Project_First_Import(root, with);

  Prj::Tree::Set_Node_Name(project, implicit_name);
  Prj::Tree::Set_Node_Path(project, implicit_path);
  Prj::Tree::Set_Node_Location(project, Prj::Tree::Node_Location(root));
  Prj::Tree::Set_Project_Directory(project, directory);
  Prj::Tree::Set_Project_Declaration_Node(project, declaration);
  Prj::Tree::Set_Project_Extended_Path(project, Prj::Tree::Node_Path(extended));

  Prj::Tree::Set_First_Item(declaration, item);
  Prj::Tree::Set_Declaration_Extended_Project(declaration, extended);
  Prj::Tree::Set_Item_Declaration(item, attribute);
  Prj::Tree::Set_Node_Name(attribute, Snames::Name_Source_Dirs);
  Prj::Tree::Set_Declaration_Expression(attribute, expression);
  Prj::Tree::Set_Expression_First_Term(expression, term);
  Prj::Tree::Set_Term_Operand(term, list);
}

}  // namespace Prj::Part
