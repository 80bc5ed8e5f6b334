/*
 * Checks how the generator turns project expressions and case constructions into make lines. Each
 * test starts the generator afresh, translates a few items through the shared support, with an
 * optional context ahead of the project, and compares results. It compares the make text, the
 * recorded messages, or the globals the translation leaves behind: Last_Value_Status, Static_Text
 * and Last_Case_Number. Table-driven tests call Start_Up_Generator again before each row, so
 * numbers such as DEMO.external.1 and DEMO.case.1 begin anew per row. Expected case texts use a
 * "<main X>" shorthand that Expand_Main_Lines turns into the lines of a Main declaration.
 */
#include <gtest/gtest.h>

#include <string>

#include "bld.h"
#include "err_vars.h"
#include "makegen_test_support.h"
#include "prj_tree.h"

namespace {

using Makegen_Test_Support::Write_File;
namespace PT = Prj::Tree;

class BldExpressions : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(dir);
    Makegen_Test_Support::Start_Up_Generator();
  }

  // Context defaults to nothing; the imported-project test passes its with clause there, while
  // Items hold the declarations under test.
  std::string Translate(std::string_view items, std::string_view context = "") {
    return Makegen_Test_Support::Translate(dir, items, context);
  }

  // Gives the text's last line without its newline, so a row checks only the declaration it is
  // about. For "a\nb\n", end is 3, the search back from index 2 finds the newline at 1, and the
  // result is "b". For a text with no newline, the whole text comes back.
  static std::string Last_Line(const std::string& text) {
    // A trailing newline is kept out of the line; an empty text gives end 0.
    size_t end = text.size() - (text.empty() || text.back() != '\n' ? 0 : 1);
    size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    // No newline before end means the last line starts the text.
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(start, end - start);
  }

  // Project files are written into this directory, such as lib.vdx in the import tests, before
  // Translate loads them.
  Makegen_Test_Support::Scratch_Directory dir;
};

TEST_F(BldExpressions, ValuesAndWhetherTheyAreKnownNow) {
  using S = Bld::Value_Status;
  struct Case {
    std::string_view items;
    std::string_view last_line;
    S status;
    std::string_view static_text;  // checked when the status is STATIC_STRING
  };
  // Each list element is written after a blank, so ("Ada", "C") gives " Ada C". An & between
  // strings joins them with nothing between, and an & of a list and a string adds the string as
  // one more element. An empty list leaves the status UNDECIDED. Any variable, external value or
  // attribute reference makes the status OTHER, and Static_Text is then not checked.
  const Case Cases[] = {
      {"V := (\"Ada\", \"C\");", "DEMO.V:= Ada C", S::STATIC_STRING, " Ada C"},
      {"V := \"a\" & \"b\";", "DEMO.V:=ab", S::STATIC_STRING, "ab"},
      {"V := (\"a\") & (\"b\");", "DEMO.V:= a b", S::STATIC_STRING, " a b"},
      {"V := (\"a\") & \"b\";", "DEMO.V:= a b", S::STATIC_STRING, " a b"},
      {"V := (\"a\" & \"b\", \"c\");", "DEMO.V:= ab c", S::STATIC_STRING, " ab c"},
      {"V := ();", "DEMO.V:= ", S::UNDECIDED, ""},
      {"L := (\"a\");\nV := L & \"x\";", "DEMO.V:= $(DEMO.L) x", S::OTHER, ""},
      {"V := (\"a\") & external (\"E\");", "DEMO.V:= a $(DEMO.external.1)", S::OTHER, ""},
      {"V := \"x\" & external (\"E\", \"d\") & \"y\";", "DEMO.V:=x$(DEMO.external.1)y", S::OTHER,
       ""},
      {"for Object_Dir use \"o\";\nV := project'Object_Dir;", "DEMO.V:=$(DEMO.object_dir)",
       S::OTHER, ""},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.items);
    // Restarted per row, so each row's external value is numbered 1 in the expected line.
    Makegen_Test_Support::Start_Up_Generator();
    EXPECT_EQ(c.last_line, Last_Line(Translate(c.items)));
    // Read after Translate returns, so it holds the status of the row's last expression, the one
    // of V.
    EXPECT_EQ(c.status, Bld::Last_Value_Status);
    if (c.status == S::STATIC_STRING) {
      EXPECT_EQ(c.static_text, Bld::Static_Text.View());
    }
  }
}

// An attribute may be referred to only in its own declaration; the switches
// attributes in one of the same package, for the same language or kind of
// source. A refused reference is reported and written all the same.
TEST_F(BldExpressions, AttributeReferencePermissions) {
  struct Case {
    std::string_view items;
    std::string_view messages;
  };
  // Each row gives items and the exact messages they must record, with "" when every reference is
  // allowed. Default_Switches ("C") is accepted in a C switches declaration, but the "Ada" one is
  // refused. A .c source's Switches may not be referenced from a .cc one. Spec_Suffix may feed
  // another Spec_Suffix but not Body_Suffix.
  const Case Cases[] = {
      {"for Object_Dir use project'Object_Dir & \"/x\";\n", ""},
      {"for Object_Dir use \"o\";\n"
       "for Exec_Dir use project'Object_Dir;\n",
       "3:25: reference to \"Object_Dir\" not allowed here\n"},
      {"package Compiler is\n"
       "   for Default_Switches (\"c\") use (\"-g\");\n"
       "   for Switches (\"a.c\") use Compiler'Default_Switches (\"C\");\n"
       "   for Switches (\"b.c\") use Compiler'Default_Switches (\"Ada\");\n"
       "end Compiler;\n",
       "5:37: reference to \"Compiler'Default_Switches\" not allowed here\n"},
      {"package Compiler is\n"
       "   for Switches (\"a.c\") use (\"-g\");\n"
       "   for Switches (\"b.c\") use Compiler'Switches (\"a.c\");\n"
       "   for Switches (\"c.cc\") use Compiler'Switches (\"a.c\");\n"
       "end Compiler;\n",
       "5:38: reference to \"Compiler'Switches\" not allowed here\n"},
      {"package Naming is\n"
       "   for Spec_Suffix (\"ada\") use \".s\";\n"
       "   for Spec_Suffix (\"c\") use Naming'Spec_Suffix (\"ada\");\n"
       "   for Body_Suffix (\"ada\") use Naming'Spec_Suffix (\"ada\");\n"
       "end Naming;\n",
       "5:38: reference to \"Naming'Spec_Suffix\" not allowed here\n"},
      // The switches rows go by the last such declaration of the run, here
      // the one of package Builder that holds the reference.
      {"package Compiler is for Default_Switches (\"c\") use (\"-g\"); end Compiler;\n"
       "package Builder is\n"
       "   for Default_Switches (\"c\") use Compiler'Default_Switches (\"c\");\n"
       "end Builder;\n",
       "4:43: reference to \"Compiler'Default_Switches\" not allowed here\n"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.items);
    Makegen_Test_Support::Start_Up_Generator();
    // Only the recorded messages are compared here; the make text of a refused reference is
    // checked once below.
    Translate(c.items);
    EXPECT_EQ(c.messages, Makegen_Test_Support::Recorded_Messages());
  }
  Makegen_Test_Support::Start_Up_Generator();
  // The refused reference of the second row still yields its make line: exec_dir is set from the
  // object_dir variable and the EXEC_DIR line follows it.
  std::string text = Translate("for Object_Dir use \"o\";\nfor Exec_Dir use project'Object_Dir;\n");
  EXPECT_NE(std::string::npos, text.find("\nDEMO.exec_dir:=$(DEMO.object_dir)\nEXEC_DIR:="))
      << text;
}

TEST_F(BldExpressions, ReferenceToTheSameAttributeOfAnImportedProjectPasses) {
  Write_File(dir / "lib.vdx", "project Lib is for Object_Dir use \"lib_obj\"; end Lib;\n");
  // Object_Dir of another project is read within the declaration of this project's Object_Dir, so
  // nothing is recorded and the value comes through LIB's make name.
  std::string text = Translate("for Object_Dir use Lib'Object_Dir;\n", "with \"lib.vdx\";\n");
  EXPECT_NE(std::string::npos, text.find("\nDEMO.object_dir:=$(LIB.object_dir)\n")) << text;
  EXPECT_EQ("", Makegen_Test_Support::Recorded_Messages());
}

// ---------------------------------------------------------------------------
// Case constructions

constexpr std::string_view Mode_Declarations =
    "type Mode_Type is (\"debug\", \"check\", \"release\");\n"
    "Mode : Mode_Type := \"debug\";\n";
// The make lines the two Mode declarations produce; every CaseConstructions row expects exactly
// these ahead of its own text, so the type declaration adds none.
constexpr std::string_view Mode_Lines = "# Mode := ...\nDEMO.MODE:=debug\n";

// In the expected texts, "<main X>" stands for the lines of the declaration
// "for Main use ("X");", which a case alternative keeps.
std::string Expand_Main_Lines(std::string_view text) {
  std::string expanded;
  for (size_t at = 0; at < text.size();) {
    // Copies the text up to each "<main " mark, then replaces the mark through its '>' with three
    // lines. For example, "<main d>" becomes the Main comment, "DEMO.main:= d" and
    // "ADA_MAINS:=$(DEMO.main)".
    size_t mark = text.find("<main ", at);
    if (mark == std::string_view::npos) mark = text.size();
    expanded += text.substr(at, mark - at);
    // Stops once no mark is left and the rest of the text has been copied.
    if (mark == text.size()) break;
    size_t close = text.find('>', mark);
    // 6 is the length of "<main ", so the name runs from just after it up to the '>'.
    std::string name(text.substr(mark + 6, close - mark - 6));
    expanded += "# for Main use ...\nDEMO.main:= " + name + "\nADA_MAINS:=$(DEMO.main)\n";
    at = close + 1;
  }
  return expanded;
}

TEST_F(BldExpressions, CaseConstructions) {
  struct Case {
    std::string_view what, items, make_text;
  };
  // A single label becomes one ifeq, and the next alternative nests under its else. Several labels
  // first set PROJECT.case.<construction number> to the alternative's number, one ifeq per label,
  // then test that variable. An alternative that writes nothing keeps its ifeq only while a later
  // one writes lines. Trailing empty ones are dropped, and a construction whose alternatives all
  // write nothing goes whole. Inside a case, MAIN is computed by make through the shell rather
  // than at generation time.
  constexpr Case Cases[] = {
      {"two labels, then others",
       "case Mode is\n"
       "   when \"debug\" | \"check\" => for Main use (\"d\");\n"
       "   when others => for Main use (\"r\");\n"
       "end case;\n",
       "\n# case Demo.Mode is ...\n"
       "# when \"debug\" | ... => ...\n"
       "ifeq ($(DEMO.MODE),debug)\nDEMO.case.1:=1\nendif\n"
       "ifeq ($(DEMO.MODE),check)\nDEMO.case.1:=1\nendif\n"
       "ifeq ($(DEMO.case.1),1)\n<main d>"
       "else\n"
       "# when others => ...\n<main r>"
       "endif\n"
       "# end case;\n\n"},
      {"one label each",
       "case Mode is\n"
       "   when \"debug\" => for Main use (\"d\");\n"
       "   when \"check\" => for Main use (\"c\");\n"
       "   when \"release\" => for Main use (\"r\");\n"
       "end case;\n",
       "\n# case Demo.Mode is ...\n"
       "# when \"debug\" => ...\nifeq ($(DEMO.MODE),debug)\n<main d>"
       "else\n"
       "# when \"check\" => ...\nifeq ($(DEMO.MODE),check)\n<main c>"
       "else\n"
       "# when \"release\" => ...\nifeq ($(DEMO.MODE),release)\n<main r>"
       "endif\nendif\nendif\n"
       "# end case;\n\n"},
      {"no alternative writes a line",
       "case Mode is\n"
       "   when \"debug\" | \"check\" => for Library_Name use \"x\";\n"
       "   when others =>\n"
       "end case;\n",
       ""},
      {"empty first alternative keeps its test for the later ones",
       "case Mode is\n"
       "   when \"debug\" =>\n"
       "   when others => for Main use (\"r\");\n"
       "end case;\n",
       "\n# case Demo.Mode is ...\n"
       "# when \"debug\" => ...\nifeq ($(DEMO.MODE),debug)\n"
       "else\n"
       "# when others => ...\n<main r>"
       "endif\n"
       "# end case;\n\n"},
      {"empty alternative of several labels",
       "case Mode is\n"
       "   when \"debug\" | \"check\" => for Library_Name use \"x\";\n"
       "   when \"release\" => for Main use (\"r\");\n"
       "end case;\n",
       "\n# case Demo.Mode is ...\n"
       "# when \"debug\" | ... => ...\n"
       "ifeq ($(DEMO.MODE),debug)\nDEMO.case.1:=1\nendif\n"
       "ifeq ($(DEMO.MODE),check)\nDEMO.case.1:=1\nendif\n"
       "ifeq ($(DEMO.case.1),1)\n"
       "else\n"
       "# when \"release\" => ...\nifeq ($(DEMO.MODE),release)\n<main r>"
       "endif\nendif\n"
       "# end case;\n\n"},
      {"empty alternatives with nothing after them vanish",
       "case Mode is\n"
       "   when \"debug\" => for Main use (\"d\");\n"
       "   when \"check\" =>\n"
       "   when others => for Library_Name use \"x\";\n"
       "end case;\n",
       "\n# case Demo.Mode is ...\n"
       "# when \"debug\" => ...\nifeq ($(DEMO.MODE),debug)\n<main d>"
       "endif\n"
       "# end case;\n\n"},
      {"empty middle alternative",
       "case Mode is\n"
       "   when \"debug\" => for Main use (\"d\");\n"
       "   when \"check\" =>\n"
       "   when others => for Main use (\"r\");\n"
       "end case;\n",
       "\n# case Demo.Mode is ...\n"
       "# when \"debug\" => ...\nifeq ($(DEMO.MODE),debug)\n<main d>"
       "else\n"
       "# when \"check\" => ...\nifeq ($(DEMO.MODE),check)\n"
       "else\n"
       "# when others => ...\n<main r>"
       "endif\nendif\n"
       "# end case;\n\n"},
      {"nested construction: later selectors take the last number",
       "case Mode is\n"
       "   when \"debug\" =>\n"
       "      case Mode is\n"
       "         when \"debug\" | \"check\" => for Main use (\"n\");\n"
       "         when others =>\n"
       "      end case;\n"
       "   when \"check\" | \"release\" => for Main use (\"c\");\n"
       "end case;\n",
       "\n# case Demo.Mode is ...\n"
       "# when \"debug\" => ...\nifeq ($(DEMO.MODE),debug)\n"
       "\n# case Demo.Mode is ...\n"
       "# when \"debug\" | ... => ...\n"
       "ifeq ($(DEMO.MODE),debug)\nDEMO.case.2:=1\nendif\n"
       "ifeq ($(DEMO.MODE),check)\nDEMO.case.2:=1\nendif\n"
       "ifeq ($(DEMO.case.2),1)\n<main n>"
       "endif\n"
       "# end case;\n\n"
       "else\n"
       "# when \"check\" | ... => ...\n"
       "ifeq ($(DEMO.MODE),check)\nDEMO.case.2:=2\nendif\n"
       "ifeq ($(DEMO.MODE),release)\nDEMO.case.2:=2\nendif\n"
       "ifeq ($(DEMO.case.2),2)\n<main c>"
       "endif\nendif\n"
       "# end case;\n\n"},
      {"inside a case every value is known only to make",
       "case Mode is\n"
       "   when others => for Main_Language use \"Ada\";\n"
       "end case;\n",
       "\n# case Demo.Mode is ...\n"
       "# when others => ...\n"
       "# for Main_Language use ...\n"
       "DEMO.main_language:=Ada\n"
       "MAIN:=$(shell vdxcmd to_lower '$(subst ','\\'',$(DEMO.main_language))')\n"
       "# end case;\n\n"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.what);
    // Restarting per row makes each row's first construction number 1. In the nested row, the
    // inner one takes 2, and the outer one's later selector, written after it, uses case.2 as
    // well.
    Makegen_Test_Support::Start_Up_Generator();
    // Mode_Declarations precede every row's items so that Mode exists, and their lines,
    // Mode_Lines, lead the expected text.
    EXPECT_EQ(std::string(Mode_Lines) + Expand_Main_Lines(c.make_text),
              Translate(std::string(Mode_Declarations) + std::string(c.items)));
  }
}

// In ifeq (a,b), a comma or a lone parenthesis in a label would break the argument list. The
// expected text therefore writes these characters through case.close_paren, open_paren and comma.
// "(,,(" uses open_paren twice and comma twice, yet each is defined only once.
TEST_F(BldExpressions, LabelParenthesesAndCommasAreWrittenThroughVariables) {
  // Each variable is defined once before the test of a label that needs it,
  // however often the label holds its character; other labels are as written.
  EXPECT_EQ(Expand_Main_Lines("# Mode := ...\nDEMO.MODE:=a)\n"
                              "\n# case Demo.Mode is ...\n"
                              "# when \"a)\" | ... => ...\n"
                              "DEMO.case.close_paren:=)\n"
                              "ifeq ($(DEMO.MODE),a$(DEMO.case.close_paren))\n"
                              "DEMO.case.1:=1\nendif\n"
                              "ifeq ($(DEMO.MODE),b)\nDEMO.case.1:=1\nendif\n"
                              "DEMO.case.open_paren:=(\nDEMO.case.comma:=,\n"
                              "ifeq ($(DEMO.MODE),$(DEMO.case.open_paren)$(DEMO.case.comma)"
                              "$(DEMO.case.comma)$(DEMO.case.open_paren))\n"
                              "DEMO.case.1:=1\nendif\n"
                              "ifeq ($(DEMO.case.1),1)\n<main x>"
                              "endif\n"
                              "# end case;\n\n"),
            Translate("type T is (\"a)\", \"b\", \"(,,(\");\n"
                      "Mode : T := \"a)\";\n"
                      "case Mode is\n"
                      "   when \"a)\" | \"b\" | \"(,,(\" => for Main use (\"x\");\n"
                      "end case;\n"));
}

TEST_F(BldExpressions, DroppedCaseConstructionStillTakesItsNumber) {
  // Its only alternative declares Library_Name, which writes no line here, so the whole
  // construction vanishes from the text.
  std::string empty_case = "case Mode is when others => for Library_Name use \"x\"; end case;\n";
  EXPECT_EQ(Mode_Lines, Translate(std::string(Mode_Declarations) + empty_case + empty_case));
  // Both dropped constructions still took a number, so a construction after them would be the
  // third.
  EXPECT_EQ(2, Bld::Last_Case_Number);
}

// The case on the package variable Build writes DEMO.compiler.BUILD, the one on Mode writes
// DEMO.MODE and the one on Lib.Mode writes LIB.MODE. The selector still carries the translated
// project's prefix, DEMO.case.3, as the third construction of the run. The first two use no
// selector, since their only writing alternative has one label.
TEST_F(BldExpressions, CaseVariablesOfPackagesAndOfImportedProjects) {
  Write_File(dir / "lib.vdx",
             "project Lib is\n"
             "   type T is (\"a\", \"b\");\n"
             "   Mode : T := \"a\";\n"
             "end Lib;\n");
  std::string switches_g =
      "# for Default_Switches (\"c\") use ...\n"
      "DEMO.compiler.default_switches.C:= -g\n"
      "CFLAGS:=$(DEMO.compiler.default_switches.C)\n";
  EXPECT_EQ(std::string(Mode_Lines) +
                "\n# package Compiler is ...\n"
                "# Build := ...\n"
                "DEMO.compiler.BUILD:=debug\n"
                "\n# case Demo.Compiler.Build is ...\n"
                "# when \"debug\" => ...\n"
                "ifeq ($(DEMO.compiler.BUILD),debug)\n" +
                switches_g +
                "endif\n"
                "# end case;\n\n"
                "\n# case Demo.Mode is ...\n"
                "# when \"debug\" => ...\n"
                "ifeq ($(DEMO.MODE),debug)\n" +
                switches_g +
                "endif\n"
                "# end case;\n\n"
                "\n# case Lib.Mode is ...\n"
                "# when \"a\" | ... => ...\n"
                "ifeq ($(LIB.MODE),a)\nDEMO.case.3:=1\nendif\n"
                "ifeq ($(LIB.MODE),b)\nDEMO.case.3:=1\nendif\n"
                "ifeq ($(DEMO.case.3),1)\n" +
                switches_g +
                "endif\n"
                "# end case;\n\n"
                "# end Compiler;\n\n",
            Translate(std::string(Mode_Declarations) +
                          "package Compiler is\n"
                          "   Build : Mode_Type := \"debug\";\n"
                          "   case Build is\n"
                          "      when \"debug\" => for Default_Switches (\"c\") use (\"-g\");\n"
                          "      when others =>\n"
                          "   end case;\n"
                          "   case Mode is\n"
                          "      when \"debug\" => for Default_Switches (\"c\") use (\"-g\");\n"
                          "      when others =>\n"
                          "   end case;\n"
                          "   case Lib.Mode is\n"
                          "      when \"a\" | \"b\" => for Default_Switches (\"c\") use (\"-g\");\n"
                          "   end case;\n"
                          "end Compiler;\n",
                      "with \"lib.vdx\";\n"));
}

}  // namespace
