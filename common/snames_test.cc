// Preset names: fixed identifiers, classifications and convention names.
#include "snames.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common_test_support.h"
#include "namet.h"
#include "types.h"

namespace {

using Common_Test::Internal_Error_Of;

// Each test in this fixture starts from Common_Test::Set_Up_Preset_Names, and the expectations
// below assume the table then holds only the preset list. The first new name is expected to take
// the identifier right after Last_Preset_Name.
class SnamesTest : public testing::Test {
 protected:
  void SetUp() override { Common_Test::Set_Up_Preset_Names(); }
};

// Lookup serves both to find a preset name and to enter a new one. For unseen text the tests
// expect the next free identifier.
Namet::Name_Ref Lookup(std::string_view text) { return Common_Test::Name(text); }

TEST_F(SnamesTest, NamesKeepTheirFixedIdentifiers) {
  struct Case {
    std::string_view text;
    Namet::Name_Ref id, constant;
  };
  // Each case ties a text, a raw identifier and the header constant together. For example, the
  // first preset name "_parent" sits at 300000002 + 256 = 300000258, and "unaligned_valid" closes
  // the list at 300000841.
  const Case cases[] = {
      {"_parent", 300000258, Snames::Name_Underscore_Parent},
      {"_tag", 300000259, Snames::Name_Underscore_Tag},
      {"<error>", 300000305, Snames::Name_Bracketed_Error},
      {"Oabs", 300000331, Snames::Name_Op_Abs},
      {"Oadd", 300000344, Snames::Name_Op_Add},
      {"ada_83", 300000350, Snames::Name_Ada_83},
      {"external", 300000420, Snames::Name_External},
      {"asm", 300000496, Snames::Name_Asm},
      {"abort_signal", 300000562, Snames::Name_Abort_Signal},
      {"abort", 300000708, Snames::Name_Abort},
      {"package", 300000745, Snames::Name_Package},
      {"extends", 300000803, Snames::Name_Extends},
      {"project", 300000830, Snames::Name_Project},
      {"switches", 300000840, Snames::Name_Switches},
      {"unaligned_valid", 300000841, Snames::Name_Unaligned_Valid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.constant, c.id);
    EXPECT_EQ(Lookup(c.text), c.id);
    // Text_Of checks the reverse direction, so a constant pointing at the wrong text fails even
    // when the number matches.
    EXPECT_EQ(Namet::Text_Of(c.id), c.text);
  }
  // "unaligned_valid" is the last preset at 300000841, so the first name outside the list gets
  // 300000842. Any extra name entered during set-up would shift this.
  EXPECT_EQ(Lookup("a_name_of_the_run"), 300000842);
}

TEST_F(SnamesTest, OperatorNamesAreStoredEncoded) {
  // The operator name is stored as its text "Oadd". Load_Decoded yields the quoted operator symbol
  // instead, read from the 1-based work buffer.
  Namet::Load_Decoded(Snames::Name_Op_Add);
  EXPECT_EQ(std::string(Namet::Work_Buffer + 1, size_t(Namet::Work_Length)), "\"+\"");
}

TEST_F(SnamesTest, EnteringAgainFindsEveryNameAndRefillsConventions) {
  // The recorded convention belongs to a name outside the preset list, and it took identifier
  // 300000842.
  Namet::Name_Ref mine = Lookup("my_convention");
  Snames::Record_Convention_Name(mine, Snames::Convention::CONVENTION_JAVA);
  EXPECT_EQ(Snames::Convention_Of(mine), Snames::Convention::CONVENTION_JAVA);

  // A second pass finds every preset name already present, so the last name still gets its fixed
  // identifier and no "snames:836" is raised.
  Snames::Enter_Preset_Names();
  // 300000843 follows directly after my_convention's 300000842, which proves the second pass added
  // no names.
  EXPECT_EQ(Lookup("next_one"), 300000843);  // the second pass entered nothing
  // Re-entering refills the convention table from the preset synonyms only, so the entry recorded
  // above is gone.
  EXPECT_EQ(Internal_Error_Of([&] { Snames::Convention_Of(mine); }), "snames:750");
  EXPECT_EQ(Snames::Convention_Of(Snames::Name_Win32), Snames::Convention::CONVENTION_STDCALL);
}

// A plain test rather than the fixture: the name table is set up without the preset list, and one
// name goes in first. That earlier entry keeps the last preset name from its fixed identifier, so
// entry fails with "snames:836".
TEST(SnamesEntry, NameTableNotFreshlySetUpIsAnInternalError) {
  Common_Test::Set_Up_Names();
  Snames::Start_Up();
  Lookup("entered_first");
  EXPECT_EQ(Internal_Error_Of([] { Snames::Enter_Preset_Names(); }), "snames:836");
}

TEST_F(SnamesTest, ConventionsOfNamesAndSynonyms) {
  using C = Snames::Convention;
  struct Case {
    Namet::Name_Ref name;
    C convention;
  };
  // The first ten cases are conventions named by themselves. The last six are synonyms: asm and
  // assembly map to assembler, default and external to C, dll and win32 to stdcall.
  const Case cases[] = {
      {Snames::Name_Ada, C::CONVENTION_ADA},         {Snames::Name_Assembler, C::CONVENTION_ASSEMBLER},
      {Snames::Name_C, C::CONVENTION_C},             {Snames::Name_Cobol, C::CONVENTION_COBOL},
      {Snames::Name_Cpp, C::CONVENTION_CPP},         {Snames::Name_Fortran, C::CONVENTION_FORTRAN},
      {Snames::Name_Intrinsic, C::CONVENTION_INTRINSIC}, {Snames::Name_Java, C::CONVENTION_JAVA},
      {Snames::Name_Stdcall, C::CONVENTION_STDCALL}, {Snames::Name_Stubbed, C::CONVENTION_STUBBED},
      {Snames::Name_Asm, C::CONVENTION_ASSEMBLER},   {Snames::Name_Assembly, C::CONVENTION_ASSEMBLER},
      {Snames::Name_Default, C::CONVENTION_C},       {Snames::Name_External, C::CONVENTION_C},
      {Snames::Name_Dll, C::CONVENTION_STDCALL},     {Snames::Name_Win32, C::CONVENTION_STDCALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Namet::Text_Of(c.name));
    EXPECT_EQ(Snames::Convention_Of(c.name), c.convention);
    EXPECT_TRUE(Snames::Is_Convention_Name(c.name));
  }
  // Name_C is 300000002 + 'c' = 300000101, below the preset list, yet it still counts as a
  // convention name.
  EXPECT_EQ(Snames::Name_C, 300000101);
  // As_Is is a preset name but not in the convention table.
  EXPECT_FALSE(Snames::Is_Convention_Name(Snames::Name_As_Is));
  // Convention_Of refuses any name it cannot map, preset or not.
  EXPECT_EQ(Internal_Error_Of([] { Snames::Convention_Of(Snames::Name_Project); }), "snames:750");
}

TEST_F(SnamesTest, RangeTestsHoldExactlyOnTheirRuns) {
  struct Case {
    bool (*test)(Namet::Name_Ref);
    Namet::Name_Ref first, last;
  };
  // Raw numbers instead of constants, so a shifted run fails here. The type run 689..690 lies
  // inside the entity run 686..690, and both end where the attribute run ends.
  const Case cases[] = {
      {Snames::Is_Operator_Name, 300000331, 300000349},
      {Snames::Is_Attribute_Name, 300000562, 300000690},
      {Snames::Is_Function_Attribute_Name, 300000664, 300000682},
      {Snames::Is_Procedure_Attribute_Name, 300000683, 300000685},
      {Snames::Is_Entity_Attribute_Name, 300000686, 300000690},
      {Snames::Is_Type_Attribute_Name, 300000689, 300000690},
      {Snames::Is_Locking_Policy_Name, 300000691, 300000692},
      {Snames::Is_Queuing_Policy_Name, 300000693, 300000694},
      {Snames::Is_Dispatching_Policy_Name, 300000695, 300000695},
      {Snames::Is_Check_Name, 300000696, 300000707},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Namet::Text_Of(c.first));
    EXPECT_FALSE(c.test(c.first - 1));
    EXPECT_TRUE(c.test(c.first));
    EXPECT_TRUE(c.test(c.last));
    EXPECT_FALSE(c.test(c.last + 1));
  }
  // Op_Expon at 300000349 sits just before Ada_83 at 300000350.
  EXPECT_FALSE(Snames::Is_Pragma_Name(Snames::Name_Op_Expon));
  EXPECT_TRUE(Snames::Is_Pragma_Name(Snames::Name_Ada_83));
  EXPECT_TRUE(Snames::Is_Pragma_Name(Snames::Name_Weak_External));
  EXPECT_FALSE(Snames::Is_Pragma_Name(Snames::Name_Ada));
  EXPECT_TRUE(Snames::Is_Pragma_Name(Snames::Name_Storage_Unit));
  EXPECT_FALSE(Snames::Is_Pragma_Name(Snames::Name_Storage_Pool));
  EXPECT_FALSE(Snames::Is_Convention_Name(Snames::Name_Weak_External));
  EXPECT_TRUE(Snames::Is_Convention_Name(Snames::Name_Stubbed));
}

TEST_F(SnamesTest, PositionsWithinRuns) {
  EXPECT_EQ(Snames::Pragma_Index_Of(Snames::Name_Ada_83), 0);
  EXPECT_EQ(Snames::Pragma_Index_Of(Snames::Name_Weak_External), 136);
  EXPECT_EQ(Snames::Pragma_Index_Of(Snames::Name_Ast_Entry), 137);
  EXPECT_EQ(Snames::Pragma_Index_Of(Snames::Name_Storage_Size), 138);
  EXPECT_EQ(Snames::Pragma_Index_Of(Snames::Name_Storage_Unit), 139);
  EXPECT_EQ(Snames::Pragma_Index_Of(Snames::Name_Project), 140);
  // The attribute run is 300000562..300000690, so Class, its last member, is at 690 - 562 = 128.
  // The check run 696..707 puts All_Checks at 11.
  EXPECT_EQ(Snames::Attribute_Index_Of(Snames::Name_Class), 128);
  EXPECT_EQ(Snames::Check_Index_Of(Snames::Name_All_Checks), 11);
  EXPECT_EQ(Snames::Locking_Policy_Index_Of(Snames::Name_Inheritance_Locking), 1);
  EXPECT_EQ(Snames::Queuing_Policy_Index_Of(Snames::Name_Priority_Queuing), 1);
  EXPECT_EQ(Snames::Dispatching_Policy_Index_Of(Snames::Name_Fifo_Within_Priorities), 0);
}

}  // namespace
