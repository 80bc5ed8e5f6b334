/*
 * Checks the external-value section written ahead of a project's declarations: its head and tail
 * lines, the block for each value with and without a default, names read from a saved copy, and
 * the numbering. Numbers run through the whole run, because SetUp starts the generator only once
 * per test. Two projects translated in one test therefore continue one count, and a renamed
 * package's value is numbered again in the renaming project. The fixture writes a project file
 * into the scratch directory, loads it and captures the make text its declarations produce.
 */
#include <gtest/gtest.h>

#include <string>

#include "bld.h"
#include "makegen_test_support.h"
#include "prj_tree.h"

namespace {

using Makegen_Test_Support::Write_File;
namespace PT = Prj::Tree;

class BldExternals : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(dir);
    Makegen_Test_Support::Start_Up_Generator();
  }

  // Loads the project file Name (written from Text) and gives the make text
  // of its declarations.
  std::string Translate_File(std::string_view name, std::string_view text) {
    Write_File(dir / name, text);
    PT::Node_Ref project = Makegen_Test_Support::Load_Project(dir / name);
    EXPECT_NE(PT::Empty_Node, project) << text;
    // A file that does not load gives "<not parsed>", so the comparison fails showing that text
    // rather than ending the test.
    if (project == PT::Empty_Node) return "<not parsed>";
    return Translate_Project(project);
  }

  std::string Translate_Project(PT::Node_Ref project) {
    return Makegen_Test_Support::Make_Text_Of(
        dir, [&] { Makegen_Test_Support::Write_Declarations(project); });
  }

  std::string Translate(std::string_view items) {
    return Translate_File("demo.vdx", "project Demo is\n" + std::string(items) + "end Demo;\n");
  }

  Makegen_Test_Support::Scratch_Directory dir;
};

// Head is the opening Write_External_Block writes before the first value of a project, and Tail is
// the closing Write_External_Values adds only when some value was found.
constexpr std::string_view Head = "\n# external references\n\n";
constexpr std::string_view Tail = "# end of external references\n\n";

TEST_F(BldExternals, ProjectWithoutExternalValuesGetsNoSection) {
  // With no external value, walk.First stays true and Write_External_Values returns before writing
  // any line.
  EXPECT_EQ("# V := ...\nDEMO.V:=x\n", Translate("V := \"x\";\n"));
}

TEST_F(BldExternals, ValuesWithAndWithoutDefault) {
  // BUILD appears twice and gets numbers 1 and 3, since each external value node takes the next
  // number. With a default, an ifeq tests the named variable for an empty value. Without one, the
  // variable is copied directly.
  EXPECT_EQ(std::string(Head) +
                "# external (\"BUILD\", \"debug\")\n"
                "ifeq ($(BUILD),)\n"
                "   DEMO.external.1:=debug\n"
                "else\n"
                "   DEMO.external.1:=$(BUILD)\n"
                "endif\n"
                "# external (\"Home\")\n"
                "DEMO.external.2:=$(Home)\n"
                "# external (\"BUILD\")\n"
                "DEMO.external.3:=$(BUILD)\n" +
                std::string(Tail) +
                "# Mode := ...\n"
                "DEMO.MODE:=$(DEMO.external.1)\n"
                "# Dirs := ...\n"
                "DEMO.DIRS:= $(DEMO.external.2)/src $(DEMO.external.3)\n",
            Translate("Mode := external (\"BUILD\", \"debug\");\n"
                      "Dirs := (external (\"Home\") & \"/src\", external (\"BUILD\"));\n"));
}

// Named like a variable a Makefile fragment sets itself, the value is read
// from the saved copy; the comment keeps the name as written.
TEST_F(BldExternals, ReservedMakeNamesAreReadSaved) {
  // DEPS_PROJECTS is read without .saved, so only some names are taken as reserved.
  EXPECT_EQ(std::string(Head) +
                "# external (\"PROJECT_FILE\", \"p\")\n"
                "ifeq ($(PROJECT_FILE.saved),)\n"
                "   DEMO.external.1:=p\n"
                "else\n"
                "   DEMO.external.1:=$(PROJECT_FILE.saved)\n"
                "endif\n"
                "# external (\"CC\")\n"
                "DEMO.external.2:=$(CC.saved)\n"
                "# external (\"DEPS_PROJECTS\")\n"
                "DEMO.external.3:=$(DEPS_PROJECTS)\n" +
                std::string(Tail) +
                "# A := ...\n"
                "DEMO.A:=$(DEMO.external.1)$(DEMO.external.2)\n"
                "# B := ...\n"
                "DEMO.B:=$(DEMO.external.3)\n",
            Translate("A := external (\"PROJECT_FILE\", \"p\") & external (\"CC\");\n"
                      "B := external (\"DEPS_PROJECTS\");\n"));
}

// The walk meets external values wherever the translation writes them:
// lists, packages, every case alternative, in the order of the items.
TEST_F(BldExternals, NumberedInTheOrderTheItemsAreWritten) {
  std::string text = Translate(
      "type T is (\"a\", \"b\");\n"
      "M : T := external (\"M\", \"a\");\n"
      "package Compiler is\n"
      "   for Default_Switches (\"c\") use (external (\"CF\"));\n"
      "end Compiler;\n"
      "case M is\n"
      "   when \"a\" => for Main use (external (\"MA\"));\n"
      "   when others => for Main use (external (\"MB\"));\n"
      "end case;\n");
  std::string order;
  for (std::string_view name : {"(\"M\"", "(\"CF\"", "(\"MA\"", "(\"MB\""}) {
    size_t at = text.find(std::string("# external ") + std::string(name));
    ASSERT_NE(std::string::npos, at) << name;
    // Takes the single digit after "DEMO.external." (14 characters) following each comment; one
    // digit suffices since only four values are numbered.
    order += text.substr(text.find("DEMO.external.", at) + 14, 1);
  }
  // The project-level M comes first, then the package's CF, then each case alternative's value in
  // turn.
  EXPECT_EQ("1234", order);
  EXPECT_NE(std::string::npos,
            text.find("DEMO.compiler.default_switches.C:= $(DEMO.external.2)\n"));
  EXPECT_NE(std::string::npos, text.find("DEMO.main:= $(DEMO.external.4)\n"));
}

TEST_F(BldExternals, NumbersRunOnAcrossTheProjectsOfARun) {
  EXPECT_EQ(std::string(Head) + "# external (\"X\")\nDEMO.external.1:=$(X)\n" + std::string(Tail) +
                "# V := ...\nDEMO.V:=$(DEMO.external.1)\n",
            Translate("V := external (\"X\");\n"));
  EXPECT_EQ(std::string(Head) + "# external (\"X\")\nOTHER.external.2:=$(X)\n" + std::string(Tail) +
                "# V := ...\nOTHER.V:=$(OTHER.external.2)\n",
            Translate_File("other.vdx", "project Other is V := external (\"X\"); end Other;\n"));
  // Last_External_Number was not reset between the two projects, so Other's value is number 2 and
  // only its prefix differs.
  EXPECT_EQ(2, Bld::Last_External_Number);
}

// A renamed package's items are written as the renaming project's own: their
// external values are numbered in its section, and whatever else they name
// stays with the project that declares them.
TEST_F(BldExternals, RenamedPackageItems) {
  Write_File(
      dir / "lib.vdx",
      "project Lib is\n"
      "   type T is (\"a\", \"b\");\n"
      "   Flags := (\"-lib\");\n"
      "   Mode : T := \"a\";\n"
      "   package Compiler is\n"
      "      Own := (\"-own\");\n"
      "      for Default_Switches (\"c\") use Flags & Own & (external (\"OPT\", \"-O1\"));\n"
      "      case Mode is\n"
      "         when \"a\" => for Switches (\"x.c\") use Compiler'Default_Switches (\"c\");\n"
      "         when others =>\n"
      "      end case;\n"
      "   end Compiler;\n"
      "end Lib;\n");
  Write_File(dir / "app.vdx",
             "with \"lib.vdx\";\n"
             "project App is\n"
             "   package Compiler renames Lib.Compiler;\n"
             "end App;\n");
  PT::Node_Ref app = Makegen_Test_Support::Load_Project(dir / "app.vdx");
  ASSERT_NE(PT::Empty_Node, app);
  // Lib is App's first import, reached through its with clause.
  PT::Node_Ref lib = PT::Referenced_Project(PT::Project_First_Import(app));
  // Lib's Makefile is written first, as the walk does.
  std::string lib_text = Translate_Project(lib);
  EXPECT_NE(std::string::npos, lib_text.find("LIB.external.1:=-O1\n")) << lib_text;
  // Set_External_Number overwrites the entry of an already numbered node. The OPT value shared
  // through the renaming is therefore number 1 in Lib's text and 2 in App's. Flags, a variable of
  // Lib itself, stays LIB.FLAGS, while the package's Own and Compiler'Default_Switches take App's
  // names.
  EXPECT_EQ(std::string(Head) +
                "# external (\"OPT\", \"-O1\")\n"
                "ifeq ($(OPT),)\n"
                "   APP.external.2:=-O1\n"
                "else\n"
                "   APP.external.2:=$(OPT)\n"
                "endif\n" +
                std::string(Tail) +
                "\n# package Compiler is ...\n"
                "# Own := ...\n"
                "APP.compiler.OWN:= -own\n"
                "# for Default_Switches (\"c\") use ...\n"
                "APP.compiler.default_switches.C:= $(LIB.FLAGS) $(APP.compiler.OWN) "
                "$(APP.external.2)\n"
                "CFLAGS:=$(APP.compiler.default_switches.C)\n"
                "\n# case Lib.Mode is ...\n"
                "# when \"a\" => ...\n"
                "ifeq ($(LIB.MODE),a)\n"
                "# for Switches (\"x.c\") use ...\n"
                "APP.compiler.switches.x.c:= $(APP.compiler.default_switches.C)\n"
                "endif\n"
                "# end case;\n\n"
                "# end Compiler;\n\n",
            Translate_Project(app));
  // The Switches of x.c refers to the C Default_Switches of the same package, which is allowed, so
  // nothing is recorded.
  EXPECT_EQ("", Makegen_Test_Support::Recorded_Messages());
}

}  // namespace
