// The walk over the project tree and the layout of each project's Makefile:
// which Makefiles are written in which order, where, and the fixed sections
// around the translated declarations.
#include <string>
#include <string_view>
#include <vector>

#include "bld.h"
#include "bld_internal.h"
#include "console.h"
#include "makefile_writer.h"
#include "namet.h"
#include "options.h"
#include "osint.h"
#include "prj_com.h"
#include "prj_part.h"
#include "prj_tree.h"
#include "table.h"
#include "wide_chars.h"

namespace Bld {

bool Recursive = true;

namespace {

namespace PT = Prj::Tree;
using Makefile_Writer::Line_Position;

// Walked_Projects: project name -> project node, chained in buckets by
// Prj::Com::Name_Hash.
struct Walked_Entry {
  Namet::Name_Ref Name = Namet::Null_Name;
  PT::Node_Ref Project = PT::Empty_Node;
  int32_t Next = 0;  // next entry of the bucket; 0 ends the chain
};

int32_t Walked_Heads[Prj::Com::Name_Hash_Buckets] = {};
constinit Table<Walked_Entry> Walked_Entries{"Bld.Walked_Projects", "bld:230", 1, 100, 100};

constexpr std::string_view Object_Suffix = ".o";

// The values of one project that its sections are written with.
struct Layout {
  PT::Node_Ref Project = PT::Empty_Node;
  std::string P;  // the name in upper case: prefix of the project's make variables
  std::string Lower;
  Line_Position Source_Files_Mark = 1;
  Line_Position List_File_Mark = 1;
  bool Has_Case = false;
  bool May_Have_C = false;
  bool May_Have_Cxx = false;
};

bool Ends_With(std::string_view text, std::string_view suffix) {
  return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The head: the Makefile's name, and the guard against a second inclusion.
void Write_Head(const Layout& layout) {
  End_Line();
  Emit("# ");
  Emit_Line(Makefile_Writer::Makefile_Name());
  End_Line();
  Emit("ifeq ($(");
  Emit(layout.P);
  Emit_Line(".project),)");
  Emit(layout.P);
  Emit_Line(".project=True");
  End_Line();
}

void Emit_Fragment_Path(std::string_view fragment) {
  Emit("include $(");
  Emit("MAKE_ROOT");
  Emit(")");
  Emit_Separator();
  Emit("share");
  Emit_Separator();
  Emit("keva");
  Emit_Separator();
  Emit_Line(fragment);
}

// Root detection: whether this Makefile is the one make was started on, and
// the toolset's prolog when it is.
void Write_Root_Detection(const Layout& layout) {
  const std::string& P = layout.P;
  Emit_Line("ifeq ($(BASE_DIR),)");
  Emit_Line("   " + P + ".root=True");
  Emit_Line("   " + P + ".base_dir:=$(shell vdxcmd pwd)");
  End_Line();
  Emit_Line("   ifeq ($(MAKE_ROOT),)");
  Emit_Line("      MAKE_ROOT=$(shell vdxcmd prefix)");
  Emit_Line("   endif");
  End_Line();
  Emit_Line("   ifeq ($(MAKE_ROOT),)");
  Emit_Line("      $(error MAKE_ROOT variable is undefined, Makefile.prolog cannot be loaded)");
  Emit_Line("   else");
  Emit("      ");
  Emit_Fragment_Path("Makefile.prolog");
  Emit_Line("   endif");
  Emit("   OBJ_EXT:=");
  Emit_Line(Object_Suffix);
  Emit_Line("else");
  Emit_Line("   " + P + ".root=False");
  // The importer's spelling keeps every ".." of the chain that led here;
  // made absolute once, each name built from it stays short.
  Emit_Line("   " + P + ".base_dir:=$(abspath $(BASE_DIR))");
  Emit_Line("endif");
  End_Line();
}

// The includes: the Makefiles of the imported projects in clause order, then
// that of the extended project.
void Write_Includes(const Layout& layout) {
  for (PT::Node_Ref clause = PT::Project_First_Import(layout.Project); clause != PT::Empty_Node;
       clause = PT::Import_Next(clause)) {
    Write_Include_Block(PT::Node_String_Value(clause), PT::Referenced_Project(clause),
                        Prj::Part::Finding_Of(clause), layout.P);
  }
  Write_Include_Block(
      PT::Project_Extended_Path(layout.Project),
      PT::Declaration_Extended_Project(PT::Project_Declaration_Node(layout.Project)),
      Prj::Part::Finding_Of(layout.Project), layout.P);
}

// The suffixes and languages this project's files are classified with when
// it declares none: make reads every Makefile of a tree in one run, so a
// value left unset here would be the one the Makefile read before set.
void Write_Default_Suffixes() {
  struct Default {
    std::string_view Variable, Text;
  };
  const Default defaults[] = {{"C_EXT", Default_C_Ext},
                              {"CXX_EXT", Default_Cxx_Ext},
                              {"ADA_BODY", Default_Ada_Body},
                              {"ADA_SPEC", Default_Ada_Spec},
                              // as a declared Languages is written: no closing blank
                              {"LANGUAGES", Default_Languages.substr(0, Default_Languages.size() - 1)}};
  for (const Default& d : defaults) {
    Emit(d.Variable);
    Emit(":=");
    Emit_Line(d.Text);
  }
}

// The defaults that the declarations or included fragments override. The
// first two lines are marked: the source-file lines leave them out when no
// later test reads them.
void Write_Defaults(Layout& layout) {
  layout.Source_Files_Mark = Makefile_Writer::Current_Position();
  Emit_Line("src_files.specified:=FALSE");
  layout.List_File_Mark = Makefile_Writer::Current_Position();
  Emit_Line("src_list_file.specified:=FALSE");
  Emit_Line(layout.P + ".src_dirs:=$(" + layout.P + ".base_dir)");
  Emit_Line(layout.P + ".obj_dir:=$(" + layout.P + ".base_dir)");
  Write_Default_Suffixes();
  Emit_Line("PROJECT_FILE:=" + layout.Lower);
  Emit("# project ");
  Emit_Mixed_Name(PT::Node_Name(layout.Project));
  End_Line();
}

void Apply_Default(Static_Value& value, std::string_view default_text) {
  if (!value.Is_Static || value.Length != 0) return;
  Reserve_Text(value.Text, default_text.size(), 10);
  value.Text.replace(0, default_text.size(), default_text);
  value.Length = int32_t(default_text.size());
}

// The declarations: the project's own, translated, then what they tell about
// its languages.
void Write_Declarations(Layout& layout) {
  Switches.Reset();
  Reset_Static_Values();
  const int32_t cases_before = Last_Case_Number;
  Translate_Items(layout.Project, Namet::Null_Name, false,
                  PT::First_Item(PT::Project_Declaration_Node(layout.Project)));
  layout.Has_Case = Last_Case_Number != cases_before;
  Apply_Default(C_Ext, Default_C_Ext);
  Apply_Default(Cxx_Ext, Default_Cxx_Ext);
  Apply_Default(Ada_Body, Default_Ada_Body);
  Apply_Default(Ada_Spec, Default_Ada_Spec);
  Apply_Default(Languages, Default_Languages);
  layout.May_Have_C = !Languages.Is_Static || Languages.View().find(" c ") != std::string_view::npos;
  layout.May_Have_Cxx =
      !Languages.Is_Static || Languages.View().find(" c++ ") != std::string_view::npos;
  End_Line();
}

// The kind of a file with its own Compiler'Switches, by the suffixes known
// now; unlike Classify_Source an Ada spec stays a spec here.
Source_Kind Switches_File_Kind(std::string_view file) {
  struct Suffix {
    const Static_Value& Value;
    Source_Kind Kind;
  };
  const Suffix suffixes[] = {{Ada_Body, Source_Kind::ADA_BODY},
                             {Ada_Spec, Source_Kind::ADA_SPEC},
                             {C_Ext, Source_Kind::C},
                             {Cxx_Ext, Source_Kind::CXX}};
  bool all_static = true;
  for (const Suffix& suffix : suffixes) {
    if (!suffix.Value.Is_Static) {
      all_static = false;
      continue;
    }
    if (Ends_With(file, suffix.Value.View())) return suffix.Kind;
  }
  return all_static ? Source_Kind::NONE : Source_Kind::UNKNOWN;
}

// The rule that compiles File with its own switches, for one compiler.
struct Compiler_Part {
  std::string_view Suffix_Variable;  // C_EXT or CXX_EXT
  const Static_Value& Suffix;
  Source_Kind Kind;
  std::string_view Compiler;  // CC or CXX
  bool Prerequisite_Is_Absolute;
};

void Write_Compiler_Part(const Layout& layout, std::string_view file, Source_Kind kind,
                         const Compiler_Part& part) {
  const std::string switches = layout.P + ".compiler.switches." + std::string(file);
  const std::string name(file);
  if (kind == part.Kind) {
    Emit(file.substr(0, file.size() - size_t(part.Suffix.Length)));
    Emit(Object_Suffix);
    Emit_Line(": " + name);
  } else {
    const std::string suffix = "$(" + std::string(part.Suffix_Variable) + ")";
    Emit_Line("ifeq ($(filter %" + suffix + "," + name + ")," + name + ")");
    Emit("$(subst " + suffix + ",$(OBJ_EXT)," + name + "): ");
    Emit_Line(part.Prerequisite_Is_Absolute ? "$(" + layout.P + ".absolute." + name + ")" : name);
  }
  const std::string compiler(part.Compiler);
  Emit_Line("\t@echo $(" + compiler + ") -c $(" + switches + ") $< -o $(OBJ_DIR)/$@");
  Emit_Line("ifndef FAKE_COMPILE");
  Emit_Line("\t@$(" + compiler + ") -c $(" + switches +
            ") $(C_INCLUDES) $(DEP_CFLAGS) $< -o $(OBJ_DIR)/$@");
  Emit_Line("\t@$(post-compile)");
  Emit_Line("endif");
  if (kind == Source_Kind::UNKNOWN) Emit_Line("endif");
}

// The switches rules: those for the files that have their own compiler
// switches.
void Write_Switches_Rules(const Layout& layout) {
  const Compiler_Part c_part{"C_EXT", C_Ext, Source_Kind::C, "CC", false};
  const Compiler_Part cxx_part{"CXX_EXT", Cxx_Ext, Source_Kind::CXX, "CXX", true};
  bool header_written = false;
  for (int32_t entry = 1; entry <= Switches.Last(); entry++) {
    const std::string file = Namet::Text_Of(Switches[entry]);
    const Source_Kind kind = Switches_File_Kind(file);
    const bool unknown = kind == Source_Kind::UNKNOWN;
    const bool c_part_written = layout.May_Have_C && (unknown || kind == Source_Kind::C);
    const bool cxx_part_written = layout.May_Have_Cxx && (unknown || kind == Source_Kind::CXX);
    if (!c_part_written && !cxx_part_written) continue;
    if (!header_written) {
      header_written = true;
      Emit_Line("# post-processing of Compiler'Switches");
    }
    End_Line();
    Emit_Line("# for Switches (\"" + file + "\") use ...");
    if (layout.Has_Case) Emit_Line("ifneq ($(" + layout.P + ".compiler.switches." + file + "),)");
    if (c_part_written) Write_Compiler_Part(layout, file, kind, c_part);
    if (cxx_part_written) Write_Compiler_Part(layout, file, kind, cxx_part);
    if (layout.Has_Case) Emit_Line("endif");
    End_Line();
  }
  if (header_written) {
    Emit_Line("# end of post-processing of Compiler'Switches");
    End_Line();
  }
}

// The search directories.
void Write_Search_Directories(const Layout& layout) {
  Emit_Line("SRC_DIRS:=$(SRC_DIRS) $(" + layout.P + ".src_dirs)");
  Emit_Line("OBJ_DIR:=$(" + layout.P + ".obj_dir)");
  End_Line();
}

// The source files of the project, unless Source_Files gives them outside
// every case construction.
void Write_Source_Files(const Layout& layout) {
  const std::string& P = layout.P;
  if (Source_Files_State == Declaration_State::Declared_Always) {
    Makefile_Writer::Omit_Line(layout.Source_Files_Mark);
    Makefile_Writer::Omit_Line(layout.List_File_Mark);
    return;
  }
  std::string indent;
  if (Source_Files_State == Declaration_State::Declared_In_Case) {
    Emit_Line("# get the source files, if necessary");
    Emit_Line("ifeq ($(src_files.specified),FALSE)");
    indent = "   ";
  } else {
    Emit_Line("# get the source files");
    Makefile_Writer::Omit_Line(layout.Source_Files_Mark);
  }
  if (Source_List_File_State != Declaration_State::Declared_In_Case) {
    Makefile_Writer::Omit_Line(layout.List_File_Mark);
  }
  const std::string from_list = P + ".src_files:= $(shell vdxcmd cat '$(subst ','\\'',$(src.list_file))')";
  const std::string from_dirs =
      P + ".src_files:= $(foreach name,$(" + P + ".src_dirs),$(notdir $(wildcard $(name)/*)))";
  switch (Source_List_File_State) {
    case Declaration_State::Not_Declared: Emit_Line(indent + from_dirs); break;
    case Declaration_State::Declared_Always: Emit_Line(indent + from_list); break;
    case Declaration_State::Declared_In_Case:
      Emit_Line(indent + "ifeq ($(src_list_file.specified),TRUE)");
      Emit_Line(indent + "   " + from_list);
      Emit_Line(indent + "else");
      Emit_Line(indent + "   " + from_dirs);
      Emit_Line(indent + "endif");
      break;
  }
  if (Source_Files_State == Declaration_State::Declared_In_Case) Emit_Line("endif");
  End_Line();
}

// The sources of one language among the project's files.
struct Language_Sources {
  std::string_view Language;  // as in LANGUAGES: c or c++
  std::string_view Title;     // C or C++
  std::string_view Prefix;    // C or CXX
};

void Write_Language_Sources(const Layout& layout, const Language_Sources& language) {
  const std::string title(language.Title);
  const std::string prefix(language.Prefix);
  const std::string filter =
      prefix + "_SRCS:=$(filter %$(" + prefix + "_EXT),$(" + layout.P + ".src_files))";
  if (!Languages.Is_Static) {
    const std::string name(language.Language);
    Emit_Line("# get the " + title + " source files, if " + title + " is one of the languages");
    Emit_Line("ifeq ($(filter " + name + ",$(LANGUAGES))," + name + ")");
    Emit_Line("   " + filter);
    Emit_Line("   " + prefix + "_SRCS_DEFINED:=True");
    Emit_Line("else");
    Emit_Line("   " + prefix + "_SRCS=");
    Emit_Line("endif");
  } else if (Languages.View().find(" " + std::string(language.Language) + " ") !=
             std::string_view::npos) {
    Emit_Line("# get the " + title + " sources");
    Emit_Line(filter);
    Emit_Line(prefix + "_SRCS_DEFINED:=True");
  } else {
    Emit_Line("# no " + title + " sources");
    Emit_Line(prefix + "_SRCS=");
  }
  End_Line();
}

// The library of the project's C and C++ objects.
void Write_Library(const Layout& layout) {
  if (!layout.May_Have_C && !layout.May_Have_Cxx) return;
  const bool both = layout.May_Have_C && layout.May_Have_Cxx;
  Emit_Line(std::string("# if there are ") + (both ? "C or C++" : layout.May_Have_C ? "C" : "C++") +
            " sources, add the library");
  Emit_Line(std::string("ifneq ($(strip") + (layout.May_Have_C ? " $(C_SRCS)" : "") +
            (layout.May_Have_Cxx ? " $(CXX_SRCS)" : "") + "),)");
  Emit_Line("   LIBS:=$(" + layout.P + ".obj_dir)/lib" + layout.Lower + "$(AR_EXT) $(LIBS)");
  Emit_Line("endif");
  End_Line();
}

// The tail: the toolset's rules for the Makefile make was started on; an
// included Makefile only adds its project to DEPS_PROJECTS.
void Write_Tail(const Layout& layout) {
  Emit_Line("ifeq ($(" + layout.P + ".root),True)");
  Emit("   ");
  Emit_Fragment_Path("Makefile.generic");
  Emit_Line("else");
  Emit_Line("   DEPS_PROJECTS:=$(strip $(DEPS_PROJECTS) $(" + layout.P + ".base_dir)/" +
            layout.Lower + ")");
  Emit_Line("endif");
  End_Line();
  Emit_Line("endif");
  End_Line();
}

// The whole Makefile of a project, part after part.
void Write_Makefile_Parts(Layout& layout) {
  Write_Head(layout);
  Write_Root_Detection(layout);
  Write_Includes(layout);
  Write_Defaults(layout);
  Write_External_Values(layout.Project);
  End_Line();
  Write_Declarations(layout);
  Write_Switches_Rules(layout);
  Write_Search_Directories(layout);
  Write_Source_Files(layout);
  Write_Language_Sources(layout, {"c", "C", "C"});
  Write_Language_Sources(layout, {"c++", "C++", "CXX"});
  Write_Library(layout);
  Write_Tail(layout);
}

}  // namespace

void Empty_Walked_Projects() {
  for (int32_t& head : Walked_Heads) head = 0;
  Walked_Entries.Reset();
}

bool Project_Was_Walked(Namet::Name_Ref name) {
  for (int32_t entry = Walked_Heads[Prj::Com::Name_Hash(name)]; entry != 0;
       entry = Walked_Entries[entry].Next) {
    if (Walked_Entries[entry].Name == name) return true;
  }
  return false;
}

void Enter_Walked_Project(Namet::Name_Ref name, PT::Node_Ref project) {
  int32_t& head = Walked_Heads[Prj::Com::Name_Hash(name)];
  Walked_Entries.Add_Item(Walked_Entry{name, project, head});
  head = Walked_Entries.Last();
}

std::string Make_Text_Of_Directory(std::string_view directory) {
  std::string text;
  text.reserve(directory.size());
  size_t backslashes = 0;
  for (char c : directory) {
    if (c == '$') text += '$';
    // Make reads backslashes before a '#' in pairs: each of them is doubled
    // and one more makes the '#' plain.
    if (c == '#') text.append(backslashes + 1, '\\');
    backslashes = c == '\\' ? backslashes + 1 : 0;
    text += c;
  }
  return text;
}

std::string Include_Base_Directory(std::string_view path, Prj::Part::Clause_Finding finding,
                                   std::string_view project_directory, std::string_view p) {
  switch (finding) {
    case Prj::Part::Clause_Finding::AS_WRITTEN: break;
    case Prj::Part::Clause_Finding::ELSEWHERE:
    case Prj::Part::Clause_Finding::REDIRECTED:
    // An implicit extension: its clause holds the extended project's own
    // path, which nothing relative to the importer names.
    case Prj::Part::Clause_Finding::NOT_RECORDED: return Make_Text_Of_Directory(project_directory);
  }
  const size_t last = path.find_last_of("/\\");
  std::string directory =
      last == std::string_view::npos ? "./" : std::string(path.substr(0, last + 1));
  const bool absolute = Osint::Is_Absolute_Path(directory);
  if (directory.back() == '/') directory.pop_back();
  if (absolute) return directory.empty() ? "/" : Make_Text_Of_Directory(directory);
  return "$(" + std::string(p) + ".base_dir)/" + Make_Text_Of_Directory(directory);
}

void Write_Include_Block(Namet::Name_Ref path, PT::Node_Ref project,
                         Prj::Part::Clause_Finding finding, std::string_view p) {
  if (path == Namet::Null_Name || project == PT::Empty_Node) return;
  Emit("BASE_DIR=");
  Emit_Line(Include_Base_Directory(Namet::Text_Of(path), finding,
                                   Text_Or_Empty(PT::Project_Directory(project)), p));
  Emit("include $(BASE_DIR)");
  Emit_Separator();
  Emit("Makefile.");
  Emit_Lower_Name(PT::Node_Name(project));
  End_Line();
  End_Line();
}

namespace {

// A project of the walk whose imports and extended project are being
// visited: the next with clause to follow, and whether the extended project
// has been taken.
struct Walk_Frame {
  PT::Node_Ref Project;
  PT::Node_Ref Next_Clause;
  bool Extended_Taken;
};

// Enters Project in the walk, unless it was walked already.
void Enter_Frame(std::vector<Walk_Frame>& frames, PT::Node_Ref project) {
  if (project == PT::Empty_Node) return;
  const Namet::Name_Ref name = PT::Node_Name(project);
  if (Project_Was_Walked(name)) return;
  // Entered before the imports are visited, so a cycle cannot come back.
  Enter_Walked_Project(name, project);
  frames.push_back({project, Recursive ? PT::Project_First_Import(project) : PT::Empty_Node,
                    !Recursive});
}

// Visits Project after every project it imports or extends, directly or
// not (none with -R), each once: the order in which the walk writes their
// Makefiles. Depth first, with a list of its own in place of a recursion,
// so that the longest chain of imports costs no stack.
void Visit_Projects(PT::Node_Ref project, void (*visit)(PT::Node_Ref)) {
  std::vector<Walk_Frame> frames;
  Enter_Frame(frames, project);
  while (!frames.empty()) {
    Walk_Frame& top = frames.back();
    if (top.Next_Clause != PT::Empty_Node) {
      const PT::Node_Ref clause = top.Next_Clause;
      top.Next_Clause = PT::Import_Next(clause);
      Enter_Frame(frames, PT::Referenced_Project(clause));
    } else if (!top.Extended_Taken) {
      top.Extended_Taken = true;
      Enter_Frame(frames, PT::Declaration_Extended_Project(PT::Project_Declaration_Node(top.Project)));
    } else {
      const PT::Node_Ref done = top.Project;
      frames.pop_back();
      visit(done);
    }
  }
}

void Write_Makefile_Of(PT::Node_Ref project) {
  Layout layout;
  layout.Project = project;
  layout.Lower = Osint::Latin_1_Lower_Text(Namet::Text_Of(PT::Node_Name(project)));
  layout.P = Osint::Latin_1_Upper_Text(layout.Lower);
  const std::string directory = Namet::Text_Of(PT::Project_Directory(project));
  Source_Files_State = Declaration_State::Not_Declared;
  Source_List_File_State = Declaration_State::Not_Declared;
  const bool has_separator = !directory.empty() && directory.back() == '/';
  Makefile_Writer::Open_Makefile(directory + (has_separator ? "" : "/") + "Makefile." +
                                 layout.Lower);
  if (!Options::Settings.Quiet) {
    Console::Put_Text("creating \"");
    Console::Put_Text(Makefile_Writer::Makefile_Name());
    Console::Put_Text("\"");
    Console::End_Line();
  }
  Write_Makefile_Parts(layout);
  Makefile_Writer::Finish_Makefile();
}

// What a project directory holds that make cannot carry in a file name, as
// the message names it; "" for none. Make splits names at blanks and at the
// control characters it reads as blanks, reads "[", "?" and "*" as patterns
// in the source-file search, and vdxcmd pwd turns a backslash into '/'.
std::string Unreadable_Character(std::string_view directory) {
  for (char c : directory) {
    const unsigned char code = static_cast<unsigned char>(c);
    if (Makefile_Writer::Is_Control_Code(code)) {
      return "a control character " + Wide_Chars::Bracket_Notation(code);
    }
    switch (c) {
      case ' ': return "a blank";
      case '\\': return "a backslash";
      case '[': case '?': case '*': return std::string("a \"") + c + '"';
      default: break;
    }
  }
  return "";
}

void Check_Own_Directory(PT::Node_Ref project) {
  if (project == PT::Empty_Node) return;
  const std::string directory = Namet::Text_Of(PT::Project_Directory(project));
  const std::string what = Unreadable_Character(directory);
  if (what.empty()) return;
  Osint::Stop_With_Message("directory \"" + Makefile_Writer::Visible_Text(directory),
                           "\" holds " + what, ", which make cannot read in a file name");
}

// The project's directory, and those of the projects its Makefile includes:
// make reads their directories from its BASE_DIR lines even when their own
// Makefiles are not written in this run (-R).
void Check_Directory_Of(PT::Node_Ref project) {
  Check_Own_Directory(project);
  for (PT::Node_Ref clause = PT::Project_First_Import(project); clause != PT::Empty_Node;
       clause = PT::Import_Next(clause)) {
    Check_Own_Directory(PT::Referenced_Project(clause));
  }
  Check_Own_Directory(PT::Declaration_Extended_Project(PT::Project_Declaration_Node(project)));
}

}  // namespace

void Write_Project_Makefile(PT::Node_Ref project) { Visit_Projects(project, Write_Makefile_Of); }

void Check_Project_Directories(PT::Node_Ref project) {
  Empty_Walked_Projects();
  Visit_Projects(project, Check_Directory_Of);
  Empty_Walked_Projects();
}

}  // namespace Bld
