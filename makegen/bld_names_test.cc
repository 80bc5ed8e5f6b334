/*
 * Checks the Bld writers that turn names, numbers and project items into make text, each through
 * Written, which captures one writer call as a one-line Makefile in the scratch directory. It also
 * checks how source file names are classified by suffix, how static values fall back to defaults,
 * and how the static text buffer and the name tables fill and reset. The suffix and table checks
 * change namespace-level Bld objects, so the order of steps within those tests matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bld.h"
#include "bld_internal.h"
#include "makegen_test_support.h"
#include "prj_tree.h"

namespace {

using Makegen_Test_Support::Name_Of;
namespace PT = Prj::Tree;

class BldNames : public testing::Test {
 protected:
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(dir);
    Makegen_Test_Support::Start_Up_Generator();
  }

  // The text one call of a writer appends to an empty line.
  std::string Written(const std::function<void()>& write) {
    // Make_Text_Of opens Makefile.out, runs the lambda and finishes the file. End_Line closes the
    // writer's line so its text is written, and the substr drops the line feed the file adds.
    // Since the writer drops one trailing backslash per line, a backslash ending the output would
    // not show here.
    std::string text = Makegen_Test_Support::Make_Text_Of(dir, [&] {
      write();
      Bld::End_Line();
    });
    return text.substr(0, text.size() - 1);
  }

  PT::Node_Ref Project_Named(std::string_view name) {
    PT::Node_Ref project = PT::Create_Node(PT::N_PROJECT);
    PT::Set_Node_Name(project, Name_Of(name));
    return project;
  }

  Makegen_Test_Support::Scratch_Directory dir;
};

TEST_F(BldNames, EmitAddsSavedToReservedNamesOnlyWhenAsked) {
  struct Case {
    std::string_view text;
    bool saved;
    std::string_view written;
  };
  // Only exact reserved names get .saved: lower-case cc, DEPS_PROJECTS (one letter longer than
  // DEPS_PROJECT) and CC with a trailing blank are written as given, and saved false leaves even
  // CC unchanged.
  constexpr Case Cases[] = {
      {"CC", true, "CC.saved"},
      {"PROJECT_FILE", true, "PROJECT_FILE.saved"},
      {"ADA_BODY", true, "ADA_BODY.saved"},
      {"SRC_DIRS", true, "SRC_DIRS.saved"},
      {"DEPS_PROJECT", true, "DEPS_PROJECT.saved"},
      {"cc", true, "cc"},
      {"DEPS_PROJECTS", true, "DEPS_PROJECTS"},
      {"CC ", true, "CC "},
      {"CC", false, "CC"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.written, Written([&] { Bld::Emit(c.text, c.saved); }));
  }
}

TEST_F(BldNames, NameWritersChangeLetterCaseByTheLatin1Maps) {
  struct Case {
    void (*writer)(Namet::Name_Ref);
    std::string_view name, written;
  };
  // Mixed case raises the first letter and each letter after an underscore and lowers the rest, so
  // MY__PROJ_2x gives My__Proj_2x, the x after the digit staying lower. Language names ignore the
  // case of their input, and c++ becomes CXX. The byte cases expect some bytes from 128 up to
  // change case and others to pass unchanged.
  const Case Cases[] = {
      {Bld::Emit_Name, "Mixed_Name", "Mixed_Name"},
      {Bld::Emit_Lower_Name, "Demo_2", "demo_2"},
      {Bld::Emit_Upper_Name, "demo_2", "DEMO_2"},
      {Bld::Emit_Upper_Name, "caf\xe9\xf7\xff", "CAF\xc9\xf7\xff"},
      {Bld::Emit_Lower_Name, "CAF\xc9\xd7\xdf", "caf\xe9\xd7\xdf"},
      {Bld::Emit_Mixed_Name, "myproj_main", "Myproj_Main"},
      {Bld::Emit_Mixed_Name, "a_b_c", "A_B_C"},
      {Bld::Emit_Mixed_Name, "abc", "Abc"},
      {Bld::Emit_Mixed_Name, "MY__PROJ_2x", "My__Proj_2x"},
      {Bld::Emit_Language_Name, "c++", "CXX"},
      {Bld::Emit_Language_Name, "C++", "CXX"},
      {Bld::Emit_Language_Name, "Ada", "ADA"},
      {Bld::Emit_Language_Name, "c", "C"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.written, Written([&] { c.writer(Name_Of(c.name)); }));
  }
}

TEST_F(BldNames, NumbersAndSeparator) {
  EXPECT_EQ("1", Written([] { Bld::Emit_Number(1); }));
  EXPECT_EQ("12", Written([] { Bld::Emit_Number(12); }));
  // Zero is written as its digit, not as empty text.
  EXPECT_EQ("0", Written([] { Bld::Emit_Number(0); }));
  EXPECT_EQ("/", Written([] { Bld::Emit_Separator(); }));
}

TEST_F(BldNames, MakeNamesOfVariablesAndAttributes) {
  // Project names come out in upper case, package names in lower case, variable names in upper
  // case and attribute names in lower case; a null package leaves out its part and its dot, as
  // DEMO.MODE shows.
  PT::Node_Ref demo = Project_Named("Demo");
  Namet::Name_Ref none = Namet::Null_Name;
  Namet::Name_Ref compiler = Name_Of("Compiler");
  EXPECT_EQ("DEMO.compiler.BUILD_MODE",
            Written([&] { Bld::Emit_Variable_Name(demo, compiler, Name_Of("Build_Mode")); }));
  EXPECT_EQ("DEMO.MODE", Written([&] { Bld::Emit_Variable_Name(demo, none, Name_Of("mode")); }));
  EXPECT_EQ("DEMO.object_dir",
            Written([&] { Bld::Emit_Attribute_Name(demo, none, Name_Of("object_dir"), none); }));
  // The index of a language-indexed attribute goes through the language-name writer, so c++
  // becomes CXX.
  EXPECT_EQ("DEMO.compiler.default_switches.CXX", Written([&] {
              Bld::Emit_Attribute_Name(demo, compiler, Name_Of("default_switches"), Name_Of("c++"));
            }));
  EXPECT_EQ("DEMO.naming.body_suffix.CXX", Written([&] {
              Bld::Emit_Attribute_Name(demo, Name_Of("naming"), Name_Of("body_suffix"),
                                       Name_Of("c++"));
            }));
  // The index of Switches is a file name and keeps its letters.
  EXPECT_EQ("DEMO.compiler.switches.Main.C", Written([&] {
              Bld::Emit_Attribute_Name(demo, compiler, Name_Of("switches"), Name_Of("Main.C"));
            }));
}

TEST_F(BldNames, QuotedVariableIsOneShellWord) {
  // The value is put in single quotes, and make's subst replaces each quote inside it by '\''
  // (close, escaped quote, reopen), so the shell reads the expanded value as one word whatever it
  // holds.
  EXPECT_EQ("'$(subst ','\\'',$(DEMO.base_dir))'",
            Written([] { Bld::Emit_Quoted_Variable("DEMO.base_dir"); }));
}

// Sets Text and Length together and leaves Is_Static as it is; StaticValueOrDefault shows that
// this is enough for the stored value to be used.
void Store(Bld::Static_Value& value, std::string_view text) {
  value.Text = std::string(text);
  value.Length = int32_t(text.size());
}

TEST_F(BldNames, ClassifySourceBySuffix) {
  struct Case {
    std::string_view file;
    Bld::Source_Kind kind;
  };
  using K = Bld::Source_Kind;
  // Every suffix at its default.
  constexpr Case Defaults[] = {{"x.c", K::C},          {"x.cc", K::CXX},   {"x.adb", K::ADA_BODY},
                               {"x.ads", K::ADA_BODY}, {"x.txt", K::NONE}, {".c", K::NONE},
                               {"x.C", K::NONE},       {"c", K::NONE}};
  // Default suffixes are matched with their case and need a stem: .c alone, c and x.C are NONE,
  // and both Ada suffixes give ADA_BODY.
  for (const Case& c : Defaults) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.kind, Bld::Classify_Source(Name_Of(c.file)));
  }
  // Known suffixes of the project's own.
  Store(Bld::C_Ext, ".C");
  Store(Bld::Cxx_Ext, ".cpp");
  EXPECT_EQ(K::C, Bld::Classify_Source(Name_Of("x.C")));
  EXPECT_EQ(K::CXX, Bld::Classify_Source(Name_Of("x.cpp")));
  // A project suffix replaces the default rather than adding to it: with C_Ext at .C, x.c is no
  // longer C.
  EXPECT_EQ(K::NONE, Bld::Classify_Source(Name_Of("x.c")));
  // A C suffix known only to make: nothing is C, and what matches nothing
  // may still be.
  Bld::C_Ext.Is_Static = false;
  EXPECT_EQ(K::UNKNOWN, Bld::Classify_Source(Name_Of("x.C")));
  EXPECT_EQ(K::CXX, Bld::Classify_Source(Name_Of("x.cpp")));
  EXPECT_EQ(K::ADA_BODY, Bld::Classify_Source(Name_Of("x.ads")));
  // Puts the default suffixes back; x.c being C again shows that the reset took.
  Bld::Reset_Static_Values();
  EXPECT_EQ(K::C, Bld::Classify_Source(Name_Of("x.c")));
}

TEST_F(BldNames, StaticValueOrDefault) {
  Bld::Static_Value value;
  // A value never stored gives the default, a stored one replaces it, and one that is not static
  // gives the empty text instead of the default.
  EXPECT_EQ(".c", Bld::Static_Value_Or_Default(value, ".c"));
  Store(value, ".C");
  EXPECT_EQ(".C", Bld::Static_Value_Or_Default(value, ".c"));
  value.Is_Static = false;
  EXPECT_EQ("", Bld::Static_Value_Or_Default(value, ".c"));
}

TEST_F(BldNames, StaticTextAppendsTextsAndNames) {
  Bld::Append_Static_Text("abc");
  Bld::Append_Static_Text(std::string(25, 'x'));
  Bld::Append_Static_Name(Name_Of("Name"));
  EXPECT_EQ("abc" + std::string(25, 'x') + "Name", Bld::Static_Text.View());
}

// Each table answers for its own entries only, and a reset table has
// forgotten every name it held, even when refilled past its old length.
TEST_F(BldNames, NameTablesHoldEachNameOnceUntilReset) {
  // Joins the entries from First to Last, each followed by a blank, so the expected strings show
  // both order and count.
  const auto entries = [](const Table<Namet::Name_Ref>& table) {
    std::string text;
    for (int32_t i = table.First(); i <= table.Last(); i++) text += Namet::Text_Of(table[i]) + " ";
    return text;
  };
  Bld::Add_Name_Once(Bld::Switches, Name_Of("a.c"));
  Bld::Add_Name_Once(Bld::Switches, Name_Of("b.c"));
  // The second a.c is not added again, and entries keep the order of their first arrival.
  Bld::Add_Name_Once(Bld::Switches, Name_Of("a.c"));
  EXPECT_EQ("a.c b.c ", entries(Bld::Switches));
  EXPECT_FALSE(Bld::Holds_Name(Bld::Variable_Names, Name_Of("a.c")));

  Bld::Switches.Reset();
  EXPECT_FALSE(Bld::Holds_Name(Bld::Switches, Name_Of("a.c")));
  // After the reset these four adds give three distinct names, one more than the table held
  // before; the second b.c is refused.
  for (const char* file : {"b.c", "c.c", "a.c", "b.c"}) {
    Bld::Add_Name_Once(Bld::Switches, Name_Of(file));
  }
  EXPECT_EQ("b.c c.c a.c ", entries(Bld::Switches));
  EXPECT_TRUE(Bld::Holds_Name(Bld::Switches, Name_Of("c.c")));
}

}  // namespace
