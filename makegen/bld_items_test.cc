/*
 * Tests translate small project texts for a project Demo through the makegen test support. They
 * then compare the make text written, the global records the translation leaves behind, or the
 * messages recorded. SetUp starts the generator for each test, and Translate takes the items plus
 * an optional context such as a with clause. Most tests run a table of item and expected-text
 * pairs under SCOPED_TRACE, so a failure names its input. StaticRecords shows that the records
 * start afresh with each Translate call: Languages is static again after a translation that
 * declares no Languages.
 */
#include <gtest/gtest.h>

#include <string>

#include "bld.h"
#include "makegen_test_support.h"
#include "prj_tree.h"

namespace {

using Makegen_Test_Support::Name_Of;
using Makegen_Test_Support::Write_File;
namespace PT = Prj::Tree;

// The make text of a project Demo whose declarations are Items.
class BldItems : public testing::Test {
 protected:
  // The scratch-directory check comes before the generator is started for each test.
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(dir);
    Makegen_Test_Support::Start_Up_Generator();
  }

  // context carries text outside the items, such as the with clause of lib.vdx in the last test.
  std::string Translate(std::string_view items, std::string_view context = "") {
    return Makegen_Test_Support::Translate(dir, items, context);
  }

  // The lines of a package Name holding Lines.
  static std::string Package(std::string_view name, std::string_view lines) {
    return "\n# package " + std::string(name) + " is ...\n" + std::string(lines) + "# end " +
           std::string(name) + ";\n\n";
  }

  Makegen_Test_Support::Scratch_Directory dir;
};

// One translation: the items inside Demo and the whole make text expected; an empty make_text
// means every line was dropped.
struct Case {
  std::string items, make_text;
};

// Every attribute the build uses gets its comment, its assignment and one
// line for the toolset; every other one leaves no line.
TEST_F(BldItems, ProjectLevelAttributes) {
  // The Languages list is static, so its lower-cased text is written literally. Library_Name and
  // Locally_Removed_Files have no fixed variable, so even their comment lines are dropped.
  const Case Cases[] = {
      {"for Languages use (\"Ada\", \"C\");",
       "# for Languages use ...\n"
       "DEMO.languages:= Ada C\n"
       "LANGUAGES:= ada c\n"},
      {"for Source_Dirs use (\"src\", \"lib/**\");",
       "# for Source_Dirs use ...\n"
       "DEMO.source_dirs:= src lib/**\n"
       "DEMO.src_dirs:=$(shell vdxcmd extend '$(subst ','\\'',$(DEMO.base_dir))' "
       "$(foreach operand,$(DEMO.source_dirs),'$(subst ','\\'',$(operand))'))\n"},
      {"for Source_Files use (\"a.c\", \"b.c\");",
       "# for Source_Files use ...\n"
       "DEMO.source_files:= a.c b.c\n"
       "DEMO.src_files:=$(DEMO.source_files)\n"},
      {"for Source_List_File use \"files.lst\";",
       "# for Source_List_File use ...\n"
       "DEMO.source_list_file:=files.lst\n"
       "src.list_file:=$(strip $(shell vdxcmd to_absolute '$(subst ','\\'',$(DEMO.base_dir))' "
       "'$(subst ','\\'',$(DEMO.source_list_file))'))\n"},
      {"for Object_Dir use \"obj\";",
       "# for Object_Dir use ...\n"
       "DEMO.object_dir:=obj\n"
       "DEMO.obj_dir:=$(strip $(shell vdxcmd to_absolute '$(subst ','\\'',$(DEMO.base_dir))' "
       "'$(subst ','\\'',$(DEMO.object_dir))'))\n"},
      {"for Exec_Dir use \"bin\";",
       "# for Exec_Dir use ...\n"
       "DEMO.exec_dir:=bin\n"
       "EXEC_DIR:=$(strip $(shell vdxcmd to_absolute '$(subst ','\\'',$(DEMO.base_dir))' "
       "'$(subst ','\\'',$(DEMO.exec_dir))'))\n"},
      {"for Main use (\"main.adb\");",
       "# for Main use ...\n"
       "DEMO.main:= main.adb\n"
       "ADA_MAINS:=$(DEMO.main)\n"},
      {"for Main_Language use \"Ada\";",
       "# for Main_Language use ...\n"
       "DEMO.main_language:=Ada\n"
       "MAIN:=ada\n"},
      {"for Library_Name use \"lib\";", ""},
      {"for Locally_Removed_Files use (\"x.c\");", ""},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.items);
    EXPECT_EQ(c.make_text, Translate(c.items));
  }
}

TEST_F(BldItems, PackageAttributes) {
  // When every attribute of a package is dropped, the package header and end lines go too.
  // Switches("Main.c") keeps its own lines without a fixed variable, while x.ads and x.txt are
  // refused. Implementation_Suffix and Specification_Suffix are written under the names
  // Body_Suffix and Spec_Suffix. Builder's Default_Switches is refused because Builder is not a
  // dispatched package, yet the Builder variable Jobs is kept.
  const Case Cases[] = {
      {"package Compiler is for Default_Switches (\"Ada\") use (\"-g\"); end Compiler;", ""},
      {"package Compiler is for Default_Switches (\"C\") use (\"-O2\", \"-g\"); end Compiler;",
       Package("Compiler",
               "# for Default_Switches (\"C\") use ...\n"
               "DEMO.compiler.default_switches.C:= -O2 -g\n"
               "CFLAGS:=$(DEMO.compiler.default_switches.C)\n")},
      {"package Compiler is for Default_Switches (\"c++\") use (\"-O\"); end Compiler;",
       Package("Compiler",
               "# for Default_Switches (\"c++\") use ...\n"
               "DEMO.compiler.default_switches.CXX:= -O\n"
               "CXXFLAGS:=$(DEMO.compiler.default_switches.CXX)\n")},
      {"package Compiler is for Switches (\"Main.c\") use (\"-O0\"); end Compiler;",
       Package("Compiler",
               "# for Switches (\"Main.c\") use ...\n"
               "DEMO.compiler.switches.Main.c:= -O0\n")},
      {"package Compiler is for Switches (\"x.ads\") use (\"-O0\"); end Compiler;", ""},
      {"package Compiler is for Switches (\"x.txt\") use (\"-O0\"); end Compiler;", ""},
      {"package Compiler is for Local_Configuration_Pragmas use \"p\"; end Compiler;", ""},
      {"package Ide is for Compiler_Command (\"Ada\") use \"kc\"; end Ide;",
       Package("Ide",
               "# for Compiler_Command (\"Ada\") use ...\n"
               "DEMO.ide.compiler_command.ADA:=kc\n"
               "KEVAMAKE:=$(DEMO.ide.compiler_command.ADA)\n")},
      {"package Ide is for Compiler_Command (\"c\") use \"gcc\"; end Ide;",
       Package("Ide",
               "# for Compiler_Command (\"c\") use ...\n"
               "DEMO.ide.compiler_command.C:=gcc\n"
               "CC:=$(DEMO.ide.compiler_command.C)\n")},
      {"package Ide is for Compiler_Command (\"C++\") use \"g++\"; end Ide;",
       Package("Ide",
               "# for Compiler_Command (\"C++\") use ...\n"
               "DEMO.ide.compiler_command.CXX:=g++\n"
               "CXX:=$(DEMO.ide.compiler_command.CXX)\n")},
      {"package Ide is for Compiler_Command (\"Fortran\") use \"f77\"; end Ide;",
       Package("Ide",
               "# for Compiler_Command (\"Fortran\") use ...\n"
               "DEMO.ide.compiler_command.FORTRAN:=f77\n")},
      {"package Ide is for Remote_Host use \"h\"; end Ide;", ""},
      {"package Naming is for Body_Suffix (\"C\") use \".C\"; end Naming;",
       Package("Naming",
               "# for Body_Suffix (\"C\") use ...\n"
               "DEMO.naming.body_suffix.C:=.C\n"
               "C_EXT:=$(DEMO.naming.body_suffix.C)\n")},
      {"package Naming is for Implementation_Suffix (\"c++\") use \".cpp\"; end Naming;",
       Package("Naming",
               "# for Body_Suffix (\"c++\") use ...\n"
               "DEMO.naming.body_suffix.CXX:=.cpp\n"
               "CXX_EXT:=$(DEMO.naming.body_suffix.CXX)\n")},
      {"package Naming is for Body_Suffix (\"ada\") use \".a\"; end Naming;",
       Package("Naming",
               "# for Body_Suffix (\"ada\") use ...\n"
               "DEMO.naming.body_suffix.ADA:=.a\n"
               "ADA_BODY:=$(DEMO.naming.body_suffix.ADA)\n")},
      {"package Naming is for Body_Suffix (\"fortran\") use \".f\"; end Naming;",
       Package("Naming",
               "# for Body_Suffix (\"fortran\") use ...\n"
               "DEMO.naming.body_suffix.FORTRAN:=.f\n")},
      {"package Naming is for Specification_Suffix (\"Ada\") use \".ads\"; end Naming;",
       Package("Naming",
               "# for Spec_Suffix (\"Ada\") use ...\n"
               "DEMO.naming.spec_suffix.ADA:=.ads\n"
               "ADA_SPEC:=$(DEMO.naming.spec_suffix.ADA)\n")},
      {"package Naming is for Spec_Suffix (\"c\") use \".h\"; end Naming;",
       Package("Naming",
               "# for Spec_Suffix (\"c\") use ...\n"
               "DEMO.naming.spec_suffix.C:=.h\n")},
      {"package Naming is for Dot_Replacement use \"-\"; end Naming;", ""},
      {"package Builder is for Default_Switches (\"c\") use (\"-j\"); end Builder;", ""},
      {"package Builder is Jobs := \"4\"; end Builder;", Package("Builder",
                                                                 "# Jobs := ...\n"
                                                                 "DEMO.builder.JOBS:=4\n")},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.items);
    EXPECT_EQ(c.make_text, Translate(c.items));
  }
}

TEST_F(BldItems, VariablesOfTheProjectAndOfAPackage) {
  // Inside Compiler, Flags reads DEMO.FLAGS in its own declaration, while the later Other reads
  // DEMO.compiler.FLAGS. In Builder, Other reads DEMO.FLAGS again because package variables are
  // forgotten at the end of Compiler.
  EXPECT_EQ(
      "# Flags := ...\n"
      "DEMO.FLAGS:= -g\n"
      "# Name := ...\n"
      "DEMO.NAME:=demo\n"
      "\n# package Compiler is ...\n"
      "# Flags := ...\n"
      "DEMO.compiler.FLAGS:= $(DEMO.FLAGS) -O\n"
      "# Other := ...\n"
      "DEMO.compiler.OTHER:= $(DEMO.compiler.FLAGS) $(DEMO.NAME)\n"
      "# for Default_Switches (\"c\") use ...\n"
      "DEMO.compiler.default_switches.C:= $(DEMO.compiler.FLAGS)\n"
      "CFLAGS:=$(DEMO.compiler.default_switches.C)\n"
      "# end Compiler;\n\n"
      "\n# package Builder is ...\n"
      "# Other := ...\n"
      "DEMO.builder.OTHER:= $(DEMO.FLAGS)\n"
      "# end Builder;\n\n",
      Translate("Flags := (\"-g\");\n"
                "Name := \"demo\";\n"
                "package Compiler is\n"
                // Its own first declaration still refers to the project's.
                "   Flags := Flags & (\"-O\");\n"
                "   Other := Flags & (Name);\n"
                "   for Default_Switches (\"c\") use Flags;\n"
                "end Compiler;\n"
                "package Builder is\n"
                "   Other := Flags;\n"
                "end Builder;\n"));
}

// The static records keep a value while every declaration of it is the same
// literal outside case constructions.
TEST_F(BldItems, StaticRecords) {
  // The first list " Ada C++" is stored as "  ada c++ ", and the second list equals it in lower
  // case. The C suffix repeats ".C", but the C++ suffix changes from ".cpp" to ".cxx".
  Translate(
      "for Languages use (\"Ada\", \"C++\");\n"
      "for Languages use (\"ada\", \"c++\");\n"
      "package Naming is\n"
      "   for Body_Suffix (\"c\") use \".C\";\n"
      "   for Body_Suffix (\"c\") use \".C\";\n"
      "   for Body_Suffix (\"c++\") use \".cpp\";\n"
      "   for Body_Suffix (\"c++\") use \".cxx\";\n"
      "   for Spec_Suffix (\"ada\") use \"\";\n"
      "end Naming;\n");
  EXPECT_TRUE(Bld::Languages.Is_Static);
  EXPECT_EQ("  ada c++ ", Bld::Languages.View());
  EXPECT_TRUE(Bld::C_Ext.Is_Static);
  EXPECT_EQ(".C", Bld::C_Ext.View());
  EXPECT_FALSE(Bld::Cxx_Ext.Is_Static);
  EXPECT_TRUE(Bld::Ada_Body.Is_Static);
  // No Ada Body_Suffix is declared, so its record stays as it starts.
  EXPECT_EQ(0, Bld::Ada_Body.Length);
  // An empty literal stores no value.
  EXPECT_TRUE(Bld::Ada_Spec.Is_Static);
  EXPECT_EQ(0, Bld::Ada_Spec.Length);

  // A second list with one more language differs from the stored one.
  Translate("for Languages use (\"ada\");\nfor Languages use (\"ada\", \"c\");\n");
  EXPECT_FALSE(Bld::Languages.Is_Static);

  // A variable reference makes the value non-static, so lower-casing is left to vdxcmd at make
  // time.
  EXPECT_EQ(
      "# Langs := ...\n"
      "DEMO.LANGS:= c\n"
      "# for Languages use ...\n"
      "DEMO.languages:= $(DEMO.LANGS)\n"
      "LANGUAGES:=$(shell vdxcmd to_lower '$(subst ','\\'',$(DEMO.languages))')\n",
      Translate("Langs := (\"c\");\nfor Languages use Langs;\n"));
  EXPECT_FALSE(Bld::Languages.Is_Static);

  // Concatenating with external makes the suffix non-static. Languages is static here only because
  // the records start anew with this call.
  Translate("package Naming is for Body_Suffix (\"c\") use \".\" & external (\"S\"); end Naming;");
  EXPECT_FALSE(Bld::C_Ext.Is_Static);
  EXPECT_TRUE(Bld::Languages.Is_Static);
}

// Switches is indexed from 1. b.c is entered once though declared twice, x.ads is refused by its
// source kind before listing, and Binder never reaches the listing code.
TEST_F(BldItems, SwitchesListsEachFileOnceInOrder) {
  Translate(
      "package Compiler is\n"
      "   for Switches (\"b.c\") use (\"-O1\");\n"
      "   for Switches (\"x.ads\") use (\"-O1\");\n"
      "   for Switches (\"a.cc\") use (\"-O1\");\n"
      "   for Switches (\"b.c\") use (\"-O2\");\n"
      "end Compiler;\n"
      "package Binder is for Switches (\"c.c\") use (\"-O1\"); end Binder;\n");
  ASSERT_EQ(2, Bld::Switches.Last());
  EXPECT_EQ("b.c", Namet::Text_Of(Bld::Switches[1]));
  EXPECT_EQ("a.cc", Namet::Text_Of(Bld::Switches[2]));
}

TEST_F(BldItems, DeclarationStatesOfTheSourceLists) {
  using S = Bld::Declaration_State;
  struct State_Case {
    std::string_view items;
    S files, list_file;
    std::string_view state_lines;  // the state lines written, in order
  };
  // Declares the typed variable V, set from external, that the case constructions below test.
  const std::string_view in_case = "type T is (\"a\", \"b\");\nV : T := external (\"V\");\n";
  // In the fifth case, the plain Source_Files comes first, so neither in-case declaration writes a
  // line. In the sixth, the first in-case list file writes one line; the plain declaration then
  // makes the state Declared_Always, so the last case neither changes it nor writes.
  const State_Case Cases[] = {
      {"", S::Not_Declared, S::Not_Declared, ""},
      {"for Source_Files use (\"a.c\");", S::Declared_Always, S::Not_Declared, ""},
      {"case V is when \"a\" => for Source_Files use (\"a.c\");\n"
       "when others => for Source_Files use (\"b.c\"); end case;",
       S::Declared_In_Case, S::Not_Declared,
       "src_files.specified:=TRUE\nsrc_files.specified:=TRUE\n"},
      {"case V is when \"a\" => for Source_List_File use \"l\"; when others => end case;",
       S::Not_Declared, S::Declared_In_Case, "src_list_file.specified:=TRUE\n"},
      {"for Source_Files use (\"a.c\");\n"
       "case V is when \"a\" => for Source_List_File use \"l\";\n"
       "for Source_Files use (\"b.c\"); when others => end case;",
       S::Declared_Always, S::Declared_In_Case, ""},
      {"case V is when \"a\" => for Source_List_File use \"l\"; when others => end case;\n"
       "for Source_List_File use \"m\";\n"
       "case V is when \"a\" => for Source_List_File use \"n\"; when others => end case;",
       S::Not_Declared, S::Declared_Always, "src_list_file.specified:=TRUE\n"},
  };
  for (const State_Case& c : Cases) {
    SCOPED_TRACE(c.items);
    std::string text = Translate(std::string(in_case) + std::string(c.items) + "\n");
    EXPECT_EQ(c.files, Bld::Source_Files_State);
    EXPECT_EQ(c.list_file, Bld::Source_List_File_State);
    std::string state_lines;
    // Each match's line is cut from the newline before it to the newline after it; at++ moves the
    // search past that match.
    for (size_t at = 0; (at = text.find(".specified:=", at)) != std::string::npos; at++) {
      size_t start = text.rfind('\n', at) + 1;
      state_lines += text.substr(start, text.find('\n', at) + 1 - start);
    }
    EXPECT_EQ(c.state_lines, state_lines);
  }
}

TEST_F(BldItems, WholeArrayCopyWritesNothingButCountsAsADeclaration) {
  // lib.vdx is written into the scratch directory so the with clause given as context can find it.
  Write_File(dir / "lib.vdx",
             "project Lib is\n"
             "   package Compiler is for Default_Switches (\"c\") use (\"-g\"); end Compiler;\n"
             "end Lib;\n");
  // The copy writes no line, so only Flags shows in the package.
  EXPECT_EQ(Package("Compiler",
                    "# Flags := ...\n"
                    "DEMO.compiler.FLAGS:=x\n"),
            Translate("package Compiler is\n"
                      "   for Default_Switches use Lib.Compiler'Default_Switches;\n"
                      "   Flags := \"x\";\n"
                      "end Compiler;\n",
                      "with \"lib.vdx\";\n"));
  // What it declares counts all the same: the switches attribute last
  // declared has no index now, so a reference to one language is refused.
  Translate("package Compiler is\n"
            "   for Default_Switches (\"c\") use (\"-O\");\n"
            "   for Default_Switches use Lib.Compiler'Default_Switches;\n"
            "   for Switches (\"a.c\") use Compiler'Default_Switches (\"c\");\n"
            "end Compiler;\n",
            "with \"lib.vdx\";\n");
  // The message is recorded rather than written into the make text, and it is the only one
  // recorded.
  EXPECT_EQ("6:37: reference to \"Compiler'Default_Switches\" not allowed here\n",
            Makegen_Test_Support::Recorded_Messages());
}

}  // namespace
