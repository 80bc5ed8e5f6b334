// Tests of the shared project routines, the project data tables and the
// settings of the project side.
#include "prj.h"

#include <gtest/gtest.h>

#include <string>

#include "err_vars.h"
#include "erroutc.h"
#include "namet.h"
#include "osint.h"
#include "prj_attr.h"
#include "prj_com.h"
#include "project_scanner.h"
#include "project_test_support.h"
#include "snames.h"
#include "tokens.h"
#include "types.h"

namespace Prj {
namespace {

using Tokens::Token_Kind;

// SetUp only starts up the project units; tests that need the standard naming or reserved words
// call Initialize_Project_Data themselves.
class Prj : public testing::Test {
 protected:
  void SetUp() override { Project_Test_Support::Start_Up_Project_Units(); }
};

using Common_Test::Name;

TEST_F(Prj, InitializationRunsOnceAndLeavesOnlyTheAdaSuffixes) {
  Initialize_Project_Data();
  int32_t entries = Namet::Entry_Count();
  int32_t attributes = ::Prj::Attr::Attributes.Last();
  // A second call must add neither names nor attributes, so the counts taken after the first call
  // must still hold.
  Initialize_Project_Data();
  EXPECT_EQ(entries, Namet::Entry_Count());
  EXPECT_EQ(attributes, ::Prj::Attr::Attributes.Last());
  EXPECT_EQ(68, attributes);

  EXPECT_EQ(Name(""), Empty_String());
  EXPECT_EQ(Name("/"), Slash_Name);
  EXPECT_EQ(Name(".ads"), Std_Naming.Spec_Suffix);
  EXPECT_EQ(Name(".adb"), Std_Naming.Body_Suffix);
  EXPECT_EQ(Name(".adb"), Std_Naming.Separate_Suffix);

  // Exactly two array elements exist, the Ada spec and body suffix entries, each a single
  // case-insensitive value ending its chain.
  EXPECT_EQ(2, Array_Elements.Last());
  for (int32_t head : {Std_Naming.Spec_Suffixes, Std_Naming.Body_Suffixes}) {
    const Array_Element_Record& element = Array_Elements[head];
    EXPECT_EQ(Snames::Name_Ada, element.Index);
    EXPECT_FALSE(element.Index_Case_Sensitive);
    EXPECT_EQ(Value_Kind::SINGLE, element.Value.Kind);
    EXPECT_EQ(0, element.Next);
  }
  EXPECT_EQ(Name(".ads"), Array_Elements[Std_Naming.Spec_Suffixes].Value.Value);
  EXPECT_EQ(Name(".adb"), Array_Elements[Std_Naming.Body_Suffixes].Value.Value);
  // Every other table stays empty after initialisation.
  for (bool empty : {String_Elements.Is_Empty(), Variable_Elements.Is_Empty(),
                     Arrays.Is_Empty(), Packages.Is_Empty(), Project_Lists.Is_Empty(),
                     Projects.Is_Empty()}) {
    EXPECT_TRUE(empty);
  }
}

TEST_F(Prj, AddingALanguageAgainReplacesItsSuffixes) {
  Initialize_Project_Data();
  // Naming "ADA" again matches the existing entry, so the count stays 2 and the value is replaced
  // in place.
  Add_Language_Naming(Name("ADA"), Name(".1.ada"), Name(".2.ada"));
  EXPECT_EQ(2, Array_Elements.Last());
  EXPECT_EQ(Name(".1.ada"), Array_Elements[Std_Naming.Spec_Suffixes].Value.Value);
  // A new language adds two elements, and its body element becomes the head of the chain, with its
  // index stored as lower-case "c".
  Add_Language_Naming(Name("C"), Name(".h"), Name(".c"));
  EXPECT_EQ(4, Array_Elements.Last());
  EXPECT_EQ(Name("c"), Array_Elements[Std_Naming.Body_Suffixes].Index);
}

TEST_F(Prj, ProjectExtendsAndExternalBecomeReservedWords) {
  VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
  Project_Test_Support::Start_Scanning("project extends external\n");
  // Before Initialize_Project_Data the scanner reads these words as identifiers; after it, it
  // reads them as reserved tokens.
  Project_Scanner::Next_Token();
  EXPECT_EQ(Token_Kind::TOK_IDENTIFIER, Tokens::Current_Token);

  Initialize_Project_Data();
  Project_Test_Support::Start_Scanning("project extends external\n", "again.vdx");
  for (Token_Kind expected :
       {Token_Kind::TOK_PROJECT, Token_Kind::TOK_EXTENDS, Token_Kind::TOK_EXTERNAL}) {
    Project_Scanner::Next_Token();
    EXPECT_EQ(expected, Tokens::Current_Token);
  }
}

TEST_F(Prj, ExpectTokenReportsTheTextAtTheCurrentTokenAndLeavesIt) {
  VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
  Initialize_Project_Data();
  Project_Test_Support::Start_Scanning("  name is\n");
  Project_Scanner::Next_Token();
  Sinput::Position at = Tokens::Token_Position;

  // A match reports nothing; a mismatch reports "<text> expected" at the current token, at column
  // 3 after two leading spaces, and leaves the token unconsumed.
  Expect_Token(Token_Kind::TOK_IDENTIFIER, ";");
  EXPECT_EQ(0, Err_Vars::Error_Count);

  Expect_Token(Token_Kind::TOK_SEMICOLON, ";");
  EXPECT_EQ(1, Err_Vars::Error_Count);
  Erroutc::Message_Id id = Erroutc::Last_Message();
  EXPECT_EQ("; expected", Erroutc::Text_Of(id));
  EXPECT_EQ(at, Erroutc::Message(id).Sptr);
  EXPECT_EQ(3, Erroutc::Message(id).Col);
  EXPECT_EQ(Token_Kind::TOK_IDENTIFIER, Tokens::Current_Token);

  Project_Scanner::Next_Token();  // "is"
  // The text "IS" comes out quoted and in lower case.
  Expect_Token(Token_Kind::TOK_IDENTIFIER, "IS");
  EXPECT_EQ("\"is\" expected", Erroutc::Text_Of(Erroutc::Last_Message()));
}

TEST_F(Prj, AppendToBufferGrowsKeepingTheText) {
  // The buffer starts with room for 100 and grows to hold all 252 characters in 1-based order; an
  // empty append changes nothing.
  EXPECT_EQ(100, Text_Buffer_Capacity());
  Append_To_Buffer("ab");
  std::string long_text(250, 'x');
  Append_To_Buffer(long_text);
  Append_To_Buffer("");
  EXPECT_EQ(252, Text_Buffer_Last);
  EXPECT_GE(Text_Buffer_Capacity(), 252);
  EXPECT_EQ("ab" + long_text, std::string(Text_Buffer + 1, size_t(Text_Buffer_Last)));

  // Resetting the last index restarts writing at slot 1.
  Text_Buffer_Last = 0;
  Append_To_Buffer("c");
  EXPECT_EQ('c', Text_Buffer[1]);
}

TEST_F(Prj, ProjectSuffixIsInTheHostsFileNameCase) {
  EXPECT_EQ(".vdx", Project_Suffix);
  // The suffix stays ".vdx" under the DOS host; the host is restored here because this fixture has
  // no TearDown.
  Osint::Host = Osint::Dos_Host;
  Osint::Start_Up_Data();
  Start_Up_Data();
  EXPECT_EQ(".vdx", Project_Suffix);
  Osint::Host = Osint::This_Host;
  Osint::Start_Up_Data();
}

TEST_F(Prj, NewProjectRecordsCarryTheCompletedStandardNaming) {
  // A fresh record carries the naming as completed by initialisation, including a suffix chain,
  // while Default_Project_Record keeps the scheme from before it.
  Project_Record fresh = Fresh_Project_Record();
  EXPECT_EQ(Name(".ads"), fresh.Naming.Spec_Suffix);
  EXPECT_NE(0, fresh.Naming.Spec_Suffixes);
  EXPECT_EQ(Name("-"), fresh.Naming.Dot_Replacement);
  EXPECT_EQ(Name_Casing::Casing_Kind::ALL_LOWER_CASE, fresh.Naming.Casing);
  EXPECT_TRUE(fresh.Spare_Flag_6);
  EXPECT_TRUE(fresh.Spare_Flag_7);
  EXPECT_EQ(Symbol_Policy::AUTONOMOUS, fresh.Symbols.Policy);

  // The default record has the scheme as it stood before initialisation.
  const Naming_Record& before = Default_Project_Record.Naming;
  EXPECT_EQ(Name("-"), before.Dot_Replacement);
  EXPECT_EQ(Namet::Null_Name, before.Spec_Suffix);
  EXPECT_EQ(0, before.Spec_Suffixes);
  EXPECT_EQ(0, before.Body_Suffixes);
  EXPECT_FALSE(Naming_Equal(before, fresh.Naming));
  EXPECT_TRUE(Naming_Equal(Default_Ada_Naming(), fresh.Naming));
  // Naming_Equal disregards Spec_Suffix_Location and Body_Suffixes, so changing only those keeps
  // the records equal.
  Naming_Record moved = fresh.Naming;
  moved.Spec_Suffix_Location = 12;
  moved.Body_Suffixes = 0;
  EXPECT_TRUE(Naming_Equal(moved, fresh.Naming));
}

TEST_F(Prj, ValueRecordsHoldThePayloadOfTheirKind) {
  // Each kind's payload field starts empty, and Nil_Value is undefined with no project, position
  // or default flag.
  Value_Record single{.Kind = Value_Kind::SINGLE};
  EXPECT_EQ(Namet::Null_Name, single.Value);
  Value_Record list{.Kind = Value_Kind::LIST};
  EXPECT_EQ(0, list.Values);
  EXPECT_EQ(Value_Kind::UNDEFINED, Nil_Value.Kind);
  EXPECT_EQ(0, Nil_Value.Project);
  EXPECT_EQ(Sinput::No_Position, Nil_Value.Location);
  EXPECT_FALSE(Nil_Value.Is_Default);
}

TEST_F(Prj, CasingImagesReadBackWithoutRegardToCase) {
  using enum Name_Casing::Casing_Kind;
  EXPECT_EQ("UPPERCASE", Casing_Image(ALL_UPPER_CASE));
  EXPECT_EQ("lowercase", Casing_Image(ALL_LOWER_CASE));
  EXPECT_EQ("MixedCase", Casing_Image(MIXED_CASE));
  // Images read back regardless of case; an unknown image or the UNKNOWN kind throws
  // Internal_Error.
  EXPECT_EQ(MIXED_CASE, Casing_From_Image("MIXEDCASE"));
  EXPECT_EQ(ALL_UPPER_CASE, Casing_From_Image("uppercase"));
  EXPECT_THROW(Casing_From_Image("Upper_Case"), Types::Internal_Error);
  EXPECT_THROW(Casing_Image(UNKNOWN), Types::Internal_Error);
}

TEST_F(Prj, FailureHookStopsTheProgramAndTracingStaysOff) {
  EXPECT_EQ(Trace_Level::DEFAULT, Com::Trace_Setting);
  // Failure_Hook joins its pieces into one message after ": " and exits with code 4.
  EXPECT_EXIT(Com::Failure_Hook("project file ", "\"x.vdx\"", " not found"),
              testing::ExitedWithCode(4), ": project file \"x.vdx\" not found");
}

}  // namespace
}  // namespace Prj
