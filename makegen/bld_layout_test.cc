#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "bld.h"
#include "bld_internal.h"
#include "makefile_writer.h"
#include "makegen_test_support.h"
#include "options.h"
#include "prj_part.h"
#include "prj_tree.h"

namespace {

using Makegen_Test_Support::File_Text;
using Makegen_Test_Support::Name_Of;
using Makegen_Test_Support::Write_File;
namespace PT = Prj::Tree;

// The base directory an include block hands to the included Makefile,
// from the clause as written, how the parser found its file (with or
// extends clause alike) and the project's directory.
TEST(BldIncludeBaseDirectory, FollowsWhereTheParserFoundTheFile) {
  using Prj::Part::Clause_Finding;
  struct Case {
    std::string_view clause;
    Clause_Finding finding;
    std::string_view project, base_dir;
  };
  constexpr Case Cases[] = {
      // Named by the clause beside the importer: below the importer's base
      // directory, so the tree may move.
      {"lib", Clause_Finding::AS_WRITTEN, "/w/app", "$(APP.base_dir)/."},
      {"lib.vdx", Clause_Finding::AS_WRITTEN, "/w/app", "$(APP.base_dir)/."},
      {"../lib/lib", Clause_Finding::AS_WRITTEN, "/w/lib", "$(APP.base_dir)/../lib"},
      {"./sub/", Clause_Finding::AS_WRITTEN, "/w/app/sub", "$(APP.base_dir)/./sub"},
      {"lib", Clause_Finding::AS_WRITTEN, "/", "$(APP.base_dir)/."},
      // An absolute clause stands alone, the root included.
      {"/abs/lib", Clause_Finding::AS_WRITTEN, "/abs", "/abs"},
      {"/lib", Clause_Finding::AS_WRITTEN, "/", "/"},
      {"c:/libs/x.vdx", Clause_Finding::AS_WRITTEN, "c:/libs", "c:/libs"},
      // Found along the project search path or through a link, standing for
      // another project, or an implicit extension: nothing relative to the
      // importer names it.
      {"lib", Clause_Finding::ELSEWHERE, "/repo", "/repo"},
      {"other/lib", Clause_Finding::ELSEWHERE, "/repo", "/repo"},
      {"lib", Clause_Finding::ELSEWHERE, "/", "/"},
      {"../../w/lib2/lib", Clause_Finding::ELSEWHERE, "/real/lib", "/real/lib"},
      {"base", Clause_Finding::REDIRECTED, "/w/app", "/w/app"},
      {"../base/base", Clause_Finding::REDIRECTED, "/w/ext", "/w/ext"},
      {"/w/base/base.vdx", Clause_Finding::NOT_RECORDED, "/w/base", "/w/base"},
      // Every directory text is written for make to read back as it is.
      {"../we$ird/lib", Clause_Finding::AS_WRITTEN, "/w/we$ird", "$(APP.base_dir)/../we$$ird"},
      {"/r#1/$(x)/lib", Clause_Finding::AS_WRITTEN, "/r#1/$(x)", "/r\\#1/$$(x)"},
      {"vendor/lib/lib", Clause_Finding::ELSEWHERE, "/v#2/lib", "/v\\#2/lib"},
      {"ext", Clause_Finding::ELSEWHERE, "/w/rel$1/ext", "/w/rel$$1/ext"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.clause);
    EXPECT_EQ(c.base_dir, Bld::Include_Base_Directory(c.clause, c.finding, c.project, "APP"));
  }
}

TEST(BldIncludeBaseDirectory, MakeTextOfDirectory) {
  struct Case {
    std::string_view directory, text;
  };
  constexpr Case Cases[] = {
      {"/plain/dir", "/plain/dir"},
      {"/a$b/$$/$(HOME)", "/a$$b/$$$$/$$(HOME)"},
      {"/a#b#", "/a\\#b\\#"},
      // Make halves a run of backslashes before a '#', and an odd run
      // leaves the '#' plain.
      {"/a\\#b", "/a\\\\\\#b"},
      {"/a\\\\#b", "/a\\\\\\\\\\#b"},
      {"/a\\b/%:='\"\xC3\xA9", "/a\\b/%:='\"\xC3\xA9"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.directory);
    EXPECT_EQ(c.text, Bld::Make_Text_Of_Directory(c.directory));
  }
}

// The projects whose Makefiles a walk writes, checked before the first one:
// a directory that make cannot read in a file name stops the run.
class BldDirectoryCheck : public testing::Test {
 protected:
  void SetUp() override { Makegen_Test_Support::Start_Up_Generator(); }

  // A project App in App_Directory importing a project Lib in
  // Lib_Directory.
  static PT::Node_Ref App_Importing_Lib(const std::string& app_directory,
                                        const std::string& lib_directory) {
    const PT::Node_Ref lib = Project("lib", lib_directory);
    const PT::Node_Ref app = Project("app", app_directory);
    const PT::Node_Ref clause = PT::Create_Node(PT::Tree_Node_Kind::N_WITH_CLAUSE);
    PT::Set_Referenced_Project(clause, lib);
    PT::Set_Project_First_Import(app, clause);
    return app;
  }

  static PT::Node_Ref Project(std::string_view name, const std::string& directory) {
    PT::Node_Ref project = PT::Create_Node(PT::Tree_Node_Kind::N_PROJECT);
    PT::Set_Node_Name(project, Name_Of(name));
    PT::Set_Project_Directory(project, Name_Of(directory));
    PT::Set_Project_Declaration_Node(project,
                                     PT::Create_Node(PT::Tree_Node_Kind::N_PROJECT_DECLARATION));
    return project;
  }
};

using BldDirectoryCheckDeathTest = BldDirectoryCheck;

TEST_F(BldDirectoryCheckDeathTest, DirectoryMakeCannotReadStopsTheRun) {
  struct Case {
    std::string_view directory, message;
  };
  constexpr Case Cases[] = {
      {"/w/My Projects/app", "directory \"/w/My Projects/app\" holds a blank"},
      {"/w/a\tb", "directory \"/w/a[\"09\"]b\" holds a control character [\"09\"]"},
      {"/w/a\vb\x1b", "directory \"/w/a[\"0B\"]b[\"1B\"]\" holds a control character [\"0B\"]"},
      {"/w/a\x7f", "directory \"/w/a[\"7F\"]\" holds a control character [\"7F\"]"},
      {"/w/a\\b", "directory \"/w/a\\b\" holds a backslash"},
      {"/w/v[12]/app", "directory \"/w/v[12]/app\" holds a \"[\""},
      {"/w/what?/app", "directory \"/w/what?/app\" holds a \"?\""},
      {"/w/*/app", "directory \"/w/*/app\" holds a \"*\""},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.directory);
    const std::string directory(c.directory);
    const std::string message =
        "vdx2make: " + std::string(c.message) + ", which make cannot read in a file name\n";
    EXPECT_EXIT(Bld::Check_Project_Directories(App_Importing_Lib(directory, "/w/lib")),
                testing::ExitedWithCode(4), testing::HasSubstr(message));
    // An imported project's directory is checked as well, with -R too: the
    // importer's BASE_DIR line names it.
    EXPECT_EXIT(Bld::Check_Project_Directories(App_Importing_Lib("/w/app", directory)),
                testing::ExitedWithCode(4), testing::HasSubstr(message));
    Bld::Recursive = false;
    EXPECT_EXIT(Bld::Check_Project_Directories(App_Importing_Lib("/w/app", directory)),
                testing::ExitedWithCode(4), testing::HasSubstr(message));
    Bld::Recursive = true;
  }
}

TEST_F(BldDirectoryCheck, DirectoryMakeReadsAsItIsPasses) {
  for (std::string_view directory :
       {"/w/rel$1/a#b", "/w/100%/x:y=z", "/w/it's/\"q\"", "/w/caf\xC3\xA9"}) {
    SCOPED_TRACE(directory);
    Bld::Check_Project_Directories(App_Importing_Lib(std::string(directory), "/"));
    // The walk that follows starts afresh.
    EXPECT_FALSE(Bld::Project_Was_Walked(Name_Of("app")));
  }
}

// The lines that include an imported project's Makefile.
class BldIncludeBlock : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(dir);
    Makegen_Test_Support::Start_Up_Generator();
  }

  // A project Lib whose directory is Directory.
  static PT::Node_Ref Project_At(const std::string& directory) {
    PT::Node_Ref project = PT::Create_Node(PT::Tree_Node_Kind::N_PROJECT);
    PT::Set_Node_Name(project, Name_Of("lib"));
    PT::Set_Node_Path(project, Name_Of(directory + (directory == "/" ? "" : "/") + "lib.vdx"));
    PT::Set_Project_Directory(project, Name_Of(directory));
    return project;
  }

  std::string Include_Lines(std::string_view clause_path, PT::Node_Ref project) {
    const Namet::Name_Ref path =
        clause_path.empty() ? Namet::Null_Name : Name_Of(clause_path);
    return Makegen_Test_Support::Make_Text_Of(dir, [&] {
      Bld::Write_Include_Block(path, project, Prj::Part::Clause_Finding::AS_WRITTEN, "APP");
    });
  }

  Makegen_Test_Support::Scratch_Directory dir;
};

TEST_F(BldIncludeBlock, BaseDirectoryThenTheIncludedMakefile) {
  EXPECT_EQ("BASE_DIR=$(APP.base_dir)/../lib\ninclude $(BASE_DIR)/Makefile.lib\n\n",
            Include_Lines("../lib/lib", Project_At(dir / "lib")));
  EXPECT_EQ("BASE_DIR=/\ninclude $(BASE_DIR)/Makefile.lib\n\n", Include_Lines("/lib", Project_At("/")));
}

TEST_F(BldIncludeBlock, NoClauseWritesNothing) {
  EXPECT_EQ("", Include_Lines("", Project_At(dir.Path)));
}

// The sections after a project's declarations, for one project Demo.
class BldLayout : public testing::Test {
 protected:
  void SetUp() override { VDX_SKIP_WITHOUT_SCRATCH(dir); }

  // The Makefile of a project Demo whose declarations are Items.
  std::string Makefile_Of(std::string_view items) {
    Makegen_Test_Support::Start_Up_Generator();
    Options::Settings.Quiet = true;
    Write_File(dir / "demo.vdx",
               "project Demo is\n" + std::string(items) + "\nend Demo;\n");
    PT::Node_Ref project = Makegen_Test_Support::Load_Project(dir / "demo.vdx");
    EXPECT_NE(PT::Empty_Node, project) << items;
    if (project == PT::Empty_Node) return "<not parsed>";
    // The walk stops the program on a directory or file it cannot use.
    Common_Test::In_Child([&] { Bld::Start_Walk(project); });
    return File_Text(dir / "Makefile.demo");
  }

  Makegen_Test_Support::Scratch_Directory dir;
};

// From the first line after the declarations to the tail.
std::string Tail_Sections(const std::string& makefile) {
  size_t first = makefile.find("\n# post-processing of Compiler'Switches\n");
  if (first == std::string::npos) first = makefile.find("\nSRC_DIRS:=");
  const size_t last = makefile.find("ifeq ($(DEMO.root),True)");
  if (first == std::string::npos || last == std::string::npos) return "<no tail in>\n" + makefile;
  return makefile.substr(first + 1, last - first - 1);
}

bool Holds_Line(const std::string& makefile, std::string_view line) {
  return makefile.find("\n" + std::string(line) + "\n") != std::string::npos;
}

constexpr std::string_view Case_Variable =
    "type T is (\"a\", \"b\");\n"
    "V : T := external (\"V\", \"a\");\n";

constexpr std::string_view Search_Lines =
    "SRC_DIRS:=$(SRC_DIRS) $(DEMO.src_dirs)\n"
    "OBJ_DIR:=$(DEMO.obj_dir)\n"
    "\n";

constexpr std::string_view From_Dirs =
    "DEMO.src_files:= $(foreach name,$(DEMO.src_dirs),$(notdir $(wildcard $(name)/*)))\n";
constexpr std::string_view From_List = "DEMO.src_files:= $(shell vdxcmd cat '$(subst ','\\'',$(src.list_file))')\n";

constexpr std::string_view No_C_Sources =
    "# no C sources\n"
    "C_SRCS=\n"
    "\n"
    "# no C++ sources\n"
    "CXX_SRCS=\n"
    "\n";

// An included Makefile makes its base directory absolute, so that what is
// built from it does not carry the importers' ".." along; and every project
// sets its own suffixes and languages before its declarations, as make reads
// the Makefiles of a whole tree in one run.
TEST_F(BldLayout, IncludedBaseDirectoryAndDefaultSuffixes) {
  const std::string makefile = Makefile_Of("");
  const size_t first = makefile.find("else\n   DEMO.root=False\n");
  const size_t last = makefile.find("# project Demo\n");
  ASSERT_NE(std::string::npos, first) << makefile;
  ASSERT_NE(std::string::npos, last) << makefile;
  EXPECT_EQ(
      "else\n"
      "   DEMO.root=False\n"
      "   DEMO.base_dir:=$(abspath $(BASE_DIR))\n"
      "endif\n"
      "\n"
      "DEMO.src_dirs:=$(DEMO.base_dir)\n"
      "DEMO.obj_dir:=$(DEMO.base_dir)\n"
      "C_EXT:=.c\n"
      "CXX_EXT:=.cc\n"
      "ADA_BODY:=.adb\n"
      "ADA_SPEC:=.ads\n"
      "LANGUAGES:= ada\n"
      "PROJECT_FILE:=demo\n",
      makefile.substr(first, last - first));
}

// The project's own declarations come after the defaults and so replace them.
TEST_F(BldLayout, DeclaredSuffixesFollowTheDefaults) {
  const std::string makefile = Makefile_Of(
      "for Languages use (\"C++\");\n"
      "package Naming is\n"
      "   for Body_Suffix (\"C++\") use \".cpp\";\n"
      "   for Spec_Suffix (\"Ada\") use \".spc\";\n"
      "end Naming;");
  const std::pair<std::string_view, std::string_view> Pairs[] = {
      {"LANGUAGES:= ada\n", "LANGUAGES:= c++\n"},
      {"CXX_EXT:=.cc\n", "CXX_EXT:=$(DEMO.naming.body_suffix.CXX)\n"},
      {"ADA_SPEC:=.ads\n", "ADA_SPEC:=$(DEMO.naming.spec_suffix.ADA)\n"},
  };
  for (const auto& [default_line, declared_line] : Pairs) {
    SCOPED_TRACE(declared_line);
    const size_t default_at = makefile.find(default_line);
    const size_t declared_at = makefile.find(declared_line);
    ASSERT_NE(std::string::npos, default_at) << makefile;
    ASSERT_NE(std::string::npos, declared_at) << makefile;
    EXPECT_LT(default_at, declared_at);
  }
}

// The default lines of Source_Files and Source_List_File stay exactly when
// a later test reads them; the source list comes from where the project
// says.
TEST_F(BldLayout, SourceFileSections) {
  struct Case {
    std::string items;
    bool files_default_kept, list_default_kept;
    std::string source_lines;
  };
  const std::string s(Case_Variable);
  const Case Cases[] = {
      {"", false, false, "# get the source files\n" + std::string(From_Dirs) + "\n"},
      {"for Source_Files use (\"a.c\");", false, false, ""},
      {"for Source_List_File use \"files.lst\";", false, false,
       "# get the source files\n" + std::string(From_List) + "\n"},
      {s + "case V is when \"a\" => for Source_Files use (\"a.c\"); end case;",
       true, false,
       "# get the source files, if necessary\n"
       "ifeq ($(src_files.specified),FALSE)\n"
       "   " + std::string(From_Dirs) +
       "endif\n"
       "\n"},
      {s + "case V is when \"a\" => for Source_List_File use \"a.lst\"; "
           "end case;",
       false, true,
       "# get the source files\n"
       "ifeq ($(src_list_file.specified),TRUE)\n"
       "   " + std::string(From_List) +
       "else\n"
       "   " + std::string(From_Dirs) +
       "endif\n"
       "\n"},
      {s + "case V is when \"a\" => for Source_Files use (\"a.c\"); "
           "for Source_List_File use \"a.lst\"; end case;",
       true, true,
       "# get the source files, if necessary\n"
       "ifeq ($(src_files.specified),FALSE)\n"
       "   ifeq ($(src_list_file.specified),TRUE)\n"
       "      " + std::string(From_List) +
       "   else\n"
       "      " + std::string(From_Dirs) +
       "   endif\n"
       "endif\n"
       "\n"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.items);
    const std::string makefile = Makefile_Of(c.items);
    EXPECT_EQ(c.files_default_kept, Holds_Line(makefile, "src_files.specified:=FALSE"));
    EXPECT_EQ(c.list_default_kept, Holds_Line(makefile, "src_list_file.specified:=FALSE"));
    EXPECT_EQ(std::string(Search_Lines) + c.source_lines + std::string(No_C_Sources),
              Tail_Sections(makefile));
  }
}

// C and C++ sources and the library follow the languages when they are
// known now, and are left to make when they are not.
TEST_F(BldLayout, LanguageSections) {
  struct Case {
    std::string items, language_lines;
  };
  const Case Cases[] = {
      {"for Languages use (\"Ada\");", std::string(No_C_Sources)},
      {"for Languages use (\"Ada\", \"C++\");",
       "# no C sources\n"
       "C_SRCS=\n"
       "\n"
       "# get the C++ sources\n"
       "CXX_SRCS:=$(filter %$(CXX_EXT),$(DEMO.src_files))\n"
       "CXX_SRCS_DEFINED:=True\n"
       "\n"
       "# if there are C++ sources, add the library\n"
       "ifneq ($(strip $(CXX_SRCS)),)\n"
       "   LIBS:=$(DEMO.obj_dir)/libdemo$(AR_EXT) $(LIBS)\n"
       "endif\n"
       "\n"},
      {"for Languages use (\"c\", \"c++\");",
       "# get the C sources\n"
       "C_SRCS:=$(filter %$(C_EXT),$(DEMO.src_files))\n"
       "C_SRCS_DEFINED:=True\n"
       "\n"
       "# get the C++ sources\n"
       "CXX_SRCS:=$(filter %$(CXX_EXT),$(DEMO.src_files))\n"
       "CXX_SRCS_DEFINED:=True\n"
       "\n"
       "# if there are C or C++ sources, add the library\n"
       "ifneq ($(strip $(C_SRCS) $(CXX_SRCS)),)\n"
       "   LIBS:=$(DEMO.obj_dir)/libdemo$(AR_EXT) $(LIBS)\n"
       "endif\n"
       "\n"},
      {"Langs := (\"C\");\nfor Languages use Langs;",
       "# get the C source files, if C is one of the languages\n"
       "ifeq ($(filter c,$(LANGUAGES)),c)\n"
       "   C_SRCS:=$(filter %$(C_EXT),$(DEMO.src_files))\n"
       "   C_SRCS_DEFINED:=True\n"
       "else\n"
       "   C_SRCS=\n"
       "endif\n"
       "\n"
       "# get the C++ source files, if C++ is one of the languages\n"
       "ifeq ($(filter c++,$(LANGUAGES)),c++)\n"
       "   CXX_SRCS:=$(filter %$(CXX_EXT),$(DEMO.src_files))\n"
       "   CXX_SRCS_DEFINED:=True\n"
       "else\n"
       "   CXX_SRCS=\n"
       "endif\n"
       "\n"
       "# if there are C or C++ sources, add the library\n"
       "ifneq ($(strip $(C_SRCS) $(CXX_SRCS)),)\n"
       "   LIBS:=$(DEMO.obj_dir)/libdemo$(AR_EXT) $(LIBS)\n"
       "endif\n"
       "\n"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.items);
    EXPECT_EQ(std::string(Search_Lines) + "# get the source files\n" + std::string(From_Dirs) +
                  "\n" + c.language_lines,
              Tail_Sections(Makefile_Of(c.items)));
  }
}

std::string Compile_Lines(std::string_view compiler, std::string_view file) {
  const std::string switches = "$(DEMO.compiler.switches." + std::string(file) + ")";
  const std::string c(compiler);
  return "\t@echo $(" + c + ") -c " + switches + " $< -o $(OBJ_DIR)/$@\n" +
         "ifndef FAKE_COMPILE\n" + "\t@$(" + c + ") -c " + switches +
         " $(C_INCLUDES) $(DEP_CFLAGS) $< -o $(OBJ_DIR)/$@\n" + "\t@$(post-compile)\n" + "endif\n";
}

// A file with its own Compiler'Switches gets a rule of its own when the
// project may compile it, decided by the suffixes known at the end of the
// project.
TEST_F(BldLayout, SwitchesRules) {
  struct Case {
    std::string items, rules;
  };
  const std::string s(Case_Variable);
  const std::string header = "# post-processing of Compiler'Switches\n\n";
  const std::string footer = "# end of post-processing of Compiler'Switches\n\n";
  const Case Cases[] = {
      {"for Languages use (\"C\");\n"
       "package Compiler is for Switches (\"main.c\") use (\"-O3\"); end Compiler;",
       header + "# for Switches (\"main.c\") use ...\n" + "main.o: main.c\n" +
           Compile_Lines("CC", "main.c") + "\n" + footer},
      // No C in the languages: nothing to compile it with.
      {"for Languages use (\"Ada\");\n"
       "package Compiler is for Switches (\"main.c\") use (\"-O3\"); end Compiler;",
       ""},
      // The suffix the file had when its switches were read is gone by the
      // end of the project.
      {"for Languages use (\"C++\");\n"
       "package Compiler is for Switches (\"a.cc\") use (\"-O3\"); end Compiler;\n"
       "package Naming is for Body_Suffix (\"c++\") use \".cpp\"; end Naming;",
       ""},
      // The C++ suffix is known only to make: both compilers, each behind a
      // test of the file's suffix, all behind the test of the switches.
      {"for Languages use (\"C\", \"C++\");\n" + s +
           "package Naming is case V is when \"a\" => for Body_Suffix (\"c++\") use \".cpp\"; "
           "end case; end Naming;\n"
           "package Compiler is for Switches (\"x.cpp\") use (\"-O3\"); end Compiler;",
       header + "# for Switches (\"x.cpp\") use ...\n" +
           "ifneq ($(DEMO.compiler.switches.x.cpp),)\n" +
           "ifeq ($(filter %$(C_EXT),x.cpp),x.cpp)\n" +
           "$(subst $(C_EXT),$(OBJ_EXT),x.cpp): x.cpp\n" + Compile_Lines("CC", "x.cpp") +
           "endif\n" + "ifeq ($(filter %$(CXX_EXT),x.cpp),x.cpp)\n" +
           "$(subst $(CXX_EXT),$(OBJ_EXT),x.cpp): $(DEMO.absolute.x.cpp)\n" +
           Compile_Lines("CXX", "x.cpp") + "endif\n" + "endif\n" + "\n" + footer},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.items);
    const std::string tail = Tail_Sections(Makefile_Of(c.items));
    EXPECT_EQ(c.rules, tail.substr(0, tail.find("SRC_DIRS:=")));
  }
}

}  // namespace
