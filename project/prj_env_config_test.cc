#include "prj_env_test_support.h"

namespace {

using namespace Prj_Env_Test;
using Prj::Com::Unit_Part;

class PrjEnvConfig : public Env_Test {};

// The text expected when nothing else is written: the code's Fixed_Lines, with a newline after
// each line.
constexpr std::string_view Fixed_Lines =
    "pragma Source_File_Name_Project\n"
    "   (Spec_File_Name  => \"*.ads\",\n"
    "    Dot_Replacement => \"-\",\n"
    "    Casing          => lowercase);\n"
    "pragma Source_File_Name_Project\n"
    "   (Body_File_Name  => \"*.adb\",\n"
    "    Dot_Replacement => \"-\",\n"
    "    Casing          => lowercase);\n";

std::string Config_Text(int32_t project) {
  return Read_File(Namet::Text_Of(Prj::Projects[project].Config_File_Name));
}

TEST_F(PrjEnvConfig, StandardSchemesGiveOnlyTheFixedLines) {
  int32_t a = Add_Project("a");
  int32_t b = Add_Project("b");
  Import(a, b);
  Import(b, a);
  Prj::Env::Make_Config_Pragmas_File(a, 0, false);

  const Prj::Project_Record& record = Prj::Projects[a];
  EXPECT_TRUE(record.Config_Checked);
  EXPECT_TRUE(record.Config_File_Is_Temporary);
  EXPECT_EQ(Fixed_Lines, Config_Text(a));
  // Only the project passed in is marked as checked.
  EXPECT_FALSE(Prj::Projects[b].Config_Checked);

  // A second call writes nothing and keeps the first file.
  Namet::Name_Ref first = record.Config_File_Name;
  // The flag argument makes no difference, because the early return comes first.
  Prj::Env::Make_Config_Pragmas_File(a, 0, true);
  EXPECT_EQ(first, Prj::Projects[a].Config_File_Name);
  // A single entry in the temporary directory shows that no second file was created.
  EXPECT_EQ(1, Entry_Count(Temp_Dir));
}

TEST_F(PrjEnvConfig, OneBlockPerSchemeThenOnePragmaPerMarkedPart) {
  // a: separate suffix equal to the body suffix (eight lines); b and its
  // import c: another scheme with a subunit suffix (twelve lines), c's at
  // other locations, so written once.
  int32_t a = Add_Project("a");
  int32_t b = Add_Project("b");
  int32_t c = Add_Project("c");
  Import(a, b);
  Import(b, c);
  Prj::Naming_Record& na = Prj::Projects[a].Naming;
  na.Spec_Suffix = Name(".1.ada");
  na.Body_Suffix = Name(".2.ada");
  na.Separate_Suffix = Name(".2.ada");
  na.Casing = Name_Casing::Casing_Kind::MIXED_CASE;
  Prj::Naming_Record& nb = Prj::Projects[b].Naming;
  nb.Dot_Replacement = Name("__");
  nb.Separate_Suffix = Name(".sep");
  nb.Casing = Name_Casing::Casing_Kind::ALL_UPPER_CASE;
  Prj::Projects[c].Naming = nb;
  Prj::Projects[c].Naming.Spec_Suffix_Location = 40;

  Add_Unit("Pkg.Child", Source("pkg-child.spec", c), Source("pkg-child.body", 0));
  Prj::Com::Units[1].Part(Unit_Part::SPECIFICATION).Needs_Pragma = true;
  Prj::Com::Units[1].Part(Unit_Part::BODY_PART).Needs_Pragma = true;
  Add_Unit("Other", Source("other.ads", a), Source("other.adb", a));

  Prj::Env::Make_Config_Pragmas_File(a, 0, false);
  EXPECT_EQ(
      "pragma Source_File_Name_Project\n"
      "  (Spec_File_Name  => \"*.1.ada\",\n"
      "   Casing          => MixedCase,\n"
      "   Dot_Replacement => \"-\");\n"
      "pragma Source_File_Name_Project\n"
      "  (Body_File_Name  => \"*.2.ada\",\n"
      "   Casing          => MixedCase,\n"
      "   Dot_Replacement => \"-\");\n"
      "pragma Source_File_Name_Project\n"
      "  (Spec_File_Name  => \"*.ads\",\n"
      "   Casing          => UPPERCASE,\n"
      "   Dot_Replacement => \"__\");\n"
      "pragma Source_File_Name_Project\n"
      "  (Body_File_Name  => \"*.adb\",\n"
      "   Casing          => UPPERCASE,\n"
      "   Dot_Replacement => \"__\");\n"
      "pragma Source_File_Name_Project\n"
      "  (Subunit_File_Name  => \"*.sep\",\n"
      "   Casing          => UPPERCASE,\n"
      "   Dot_Replacement => \"__\");\n"
      "pragma Source_File_Name_Project (Pkg.Child, Spec_File_Name => \"pkg-child.spec\");\n"
      "pragma Source_File_Name_Project (Pkg.Child, Body_File_Name => \"pkg-child.body\");\n",
      Config_Text(a));
  // Two import cells, then the walk's list of the three projects visited.
  EXPECT_EQ(2 + 3, Prj::Project_Lists.Last());
}

TEST_F(PrjEnvConfig, UnitPragmasAloneReplaceTheFixedLines) {
  int32_t a = Add_Project("a");
  Add_Unit("main", Source("", 0), Source("main.body", 0));
  Prj::Com::Units[1].Part(Unit_Part::BODY_PART).Needs_Pragma = true;
  Prj::Env::Make_Config_Pragmas_File(a, 0, false);
  EXPECT_EQ("pragma Source_File_Name_Project (main, Body_File_Name => \"main.body\");\n",
            Config_Text(a));
}

TEST_F(PrjEnvConfig, VerboseNamesTheFileMadeAndClosed) {
  int32_t a = Add_Project("a");
  Options::Settings.Verbose = true;
  std::string printed = Console_Output_Of([a] { Prj::Env::Make_Config_Pragmas_File(a, 0, false); });
  std::string file = Namet::Text_Of(Prj::Projects[a].Config_File_Name);
  // The expected output starts with a TMPDIR line, ahead of the two lines that name the file when
  // it is created and closed.
  EXPECT_EQ("TMPDIR = \"" + Temp_Dir + "\"\nCreating temp file \"" + file +
                "\"\nClosing configuration file \"" + file + "\"\n",
            printed);
}

TEST_F(PrjEnvConfig, MappingFileListsThePartsOfTheReach) {
  // a imports b; c is outside a's reach.
  int32_t a = Add_Project("a");
  int32_t b = Add_Project("b");
  int32_t c = Add_Project("c");
  Import(a, b);
  // one's body lies in c, outside a's reach, and the unnamed third unit is skipped, so only two
  // entries remain.
  Add_Unit("one", Source("one.ads", a, "/s/one.ads"), Source("one.adb", c, "/s/one.adb"));
  Add_Unit("two", Source("", 0), Source("two.adb", b, "/s/two.adb"));
  Add_Unit("", Source("anon.ads", a, "/s/anon.ads"), Source("", 0));

  Namet::Name_Ref file = Prj::Env::Make_Mapping_File(a);
  EXPECT_EQ(
      "one%s\none.ads\n/s/one.ads\n"
      "two%b\ntwo.adb\n/s/two.adb\n",
      Read_File(Namet::Text_Of(file)));

  Prj::Env::Start_Mapping_Files_Empty();
  Namet::Name_Ref empty = Prj::Env::Make_Mapping_File(a);
  // The empty file is a new file with its own name.
  EXPECT_NE(file, empty);
  EXPECT_EQ("", Read_File(Namet::Text_Of(empty)));
}

TEST_F(PrjEnvConfig, UncreatableFilesAreFatal) {
  int32_t a = Add_Project("a");
  // A missing directory makes file creation fail. Both entry points then exit with code 4 and
  // their own message.
  Temp_Files::Temporary_Directory = Temp_Dir + "/missing";
  EXPECT_EXIT(Prj::Env::Make_Config_Pragmas_File(a, 0, false), testing::ExitedWithCode(4),
              ": unable to create temporary configuration pragmas file\n$");
  EXPECT_EXIT(Prj::Env::Make_Mapping_File(a), testing::ExitedWithCode(4),
              ": unable to create temporary mapping file\n$");
}

}  // namespace
