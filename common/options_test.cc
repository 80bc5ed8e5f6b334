// Options, time stamps, character codes, debug flags, style switches and
// the version text.
#include "options.h"

#include <gtest/gtest.h>

#include <string>

#include "common_test_support.h"
#include "debug_flags.h"
#include "host_params.h"
#include "style_switches.h"
#include "tool_version.h"
#include "types.h"

namespace {

Types::Stamp Stamp_Of(std::string_view text) {
  Types::Stamp stamp;
  // Copies exactly stamp.size() characters, so text must be at least that long; the cases below
  // use 14-character strings.
  for (size_t i = 0; i < stamp.size(); i++) stamp[i] = text[i];
  return stamp;
}

TEST(Options, StartUpMakesTheTreeVersionTexts) {
  EXPECT_EQ("3.4.6", Tool_Version::Version_Text());
  Common_Test::Start_Up_Common();
  EXPECT_EQ("3.4.6", Options::Tree_Version_Text);
  // The read buffer takes the length of the five-character version text.
  EXPECT_EQ(5u, Options::Tree_Version_Read.size());
  EXPECT_FALSE(Host_Params::Host_Is_VMS);
}

// Whatever a run left changed, the start-up puts every option, the
// configuration values and their saved copies back to their initial values.
TEST(Options, StartUpPutsEveryOptionBack) {
  Options::Settings_Record& settings = Options::Settings;
  settings.Verbose = settings.Quiet = true;
  settings.Identifier_Set = '1';
  settings.Max_File_Name_Length = 8;
  settings.Warning_Handling = Options::Warning_Mode::SUPPRESS;
  settings.Error_Limit = 1;
  settings.Wide_Encoding = Wide_Chars::Encoding_Method::WC_HEX_ESCAPE;
  settings.Upper_Half_Encoding = settings.Try_Semantics = settings.Style_Checks_On = true;
  settings.Operating_Mode = Options::Operating_Mode_Kind::CHECK_SYNTAX;
  settings.Search_Flags.Look_In_Primary_Dir = false;
  settings.Search_Flags.Search_Option_Pair = 3;
  settings.Config.Ada_83_Mode = settings.Config.Extensions_Allowed = true;
  settings.Ada_95_Mode = false;
  settings.Config.External_Import_Casing = Name_Casing::Casing_Kind::ALL_UPPER_CASE;
  // Copies the altered configuration into the saved copy, so the start-up must reset that copy as
  // well as Settings.
  Options::Register_Config_Switches();
  Debug_Flags::Set_Flag('k', true);
  Debug_Flags::Set_Second_Flag('Z', true);
  ASSERT_TRUE(Style_Switches::Set("3").OK);

  Common_Test::Start_Up_Common();
  EXPECT_FALSE(settings.Verbose || settings.Quiet);
  EXPECT_EQ('p', settings.Identifier_Set);
  EXPECT_EQ(2147483647, settings.Max_File_Name_Length);
  EXPECT_EQ(Options::Warning_Mode::NORMAL, settings.Warning_Handling);
  EXPECT_EQ(9999, settings.Error_Limit);
  EXPECT_EQ(Wide_Chars::Encoding_Method::WC_BRACKETS, settings.Wide_Encoding);
  EXPECT_FALSE(settings.Upper_Half_Encoding || settings.Try_Semantics || settings.Style_Checks_On);
  EXPECT_EQ(Options::Operating_Mode_Kind::GENERATE_CODE, settings.Operating_Mode);
  EXPECT_TRUE(settings.Search_Flags.Look_In_Primary_Dir);
  EXPECT_EQ(0, settings.Search_Flags.Search_Option_Pair);
  EXPECT_FALSE(settings.Config.Ada_83_Mode || settings.Config.Extensions_Allowed);
  EXPECT_TRUE(settings.Ada_95_Mode);
  EXPECT_EQ(Name_Casing::Casing_Kind::ALL_LOWER_CASE, settings.Config.External_Import_Casing);
  // Start_Up_Common also clears debug flags and style switches, as these last checks show.
  EXPECT_FALSE(Debug_Flags::Flag_K() || Debug_Flags::Is_Second_Set('Z'));
  EXPECT_EQ(0, Style_Switches::Indentation);
  // Rebuilding from the saved copy shows that copy was reset: Ada_83_Mode and Extensions_Allowed
  // set before the start-up do not come back.
  Options::Set_Config_Switches(false);
  EXPECT_FALSE(settings.Config.Ada_83_Mode);
  EXPECT_FALSE(settings.Config.Extensions_Allowed);
}

TEST(Options, ConfigSwitchesRestoreTheSavedCopies) {
  Common_Test::Start_Up_Common();
  Options::Settings.Config.Ada_83_Mode = true;
  Options::Settings.Ada_95_Mode = false;
  Options::Settings.Config.Extensions_Allowed = true;
  Options::Settings.Config.External_Import_Casing = Name_Casing::Casing_Kind::ALL_UPPER_CASE;
  Options::Register_Config_Switches();
  // An internal unit clears the flags but takes the casing from the saved copy, so ALL_UPPER_CASE
  // survives.
  Options::Set_Config_Switches(true);
  EXPECT_FALSE(Options::Settings.Config.Ada_83_Mode);
  EXPECT_TRUE(Options::Settings.Ada_95_Mode);
  EXPECT_FALSE(Options::Settings.Config.Extensions_Allowed);
  EXPECT_EQ(Name_Casing::Casing_Kind::ALL_UPPER_CASE, Options::Settings.Config.External_Import_Casing);
  // Not internal: the saved values return, with Ada_95_Mode following Ada_83_Mode.
  Options::Set_Config_Switches(false);
  EXPECT_TRUE(Options::Settings.Config.Ada_83_Mode);
  EXPECT_FALSE(Options::Settings.Ada_95_Mode);
  EXPECT_TRUE(Options::Settings.Config.Extensions_Allowed);
  // A default record brings Ada_95_Mode back to true through the negation.
  Options::Restore_Config_Switches(Options::Config_Switches{});
  EXPECT_FALSE(Options::Settings.Config.Ada_83_Mode);
  EXPECT_TRUE(Options::Settings.Ada_95_Mode);
  EXPECT_EQ(Name_Casing::Casing_Kind::ALL_LOWER_CASE, Options::Settings.Config.External_Import_Casing);
}

TEST(Types, CharacterCodesAreUnsigned) {
  // Codes are unsigned: '\xff' maps to 255, not a negative value.
  EXPECT_EQ(255, Types::Code_Of('\xff'));
  EXPECT_EQ('\xff', Types::Char_Of_Code(255));
  EXPECT_TRUE(Types::Is_8_Bit_Code(255));
  EXPECT_FALSE(Types::Is_8_Bit_Code(256));
  try {
    // A code above 255 raises Internal_Error, whose message is checked as it stands.
    Types::Char_Of_Code(256);
    FAIL() << "no error raised";
  } catch (const Types::Internal_Error& e) {
    EXPECT_EQ("types:131", e.Message);
  }
}

TEST(Types, StampsBuildAndSplit) {
  Types::Stamp stamp;
  Types::Build_Stamp(2004, 1, 2, 3, 4, 5, stamp);
  // A four-digit year followed by five two-digit fields, each zero-padded, fourteen characters in
  // all.
  EXPECT_EQ("20040102030405", std::string(stamp.begin(), stamp.end()));
  Types::Stamp_Fields fields = Types::Split_Stamp(stamp);
  EXPECT_EQ(2004, fields.Year);
  EXPECT_EQ(1, fields.Month);
  EXPECT_EQ(2, fields.Day);
  EXPECT_EQ(3, fields.Hour);
  EXPECT_EQ(4, fields.Minute);
  EXPECT_EQ(5, fields.Second);
}

TEST(Types, StampComparisonsAllowTwoSeconds) {
  struct Case {
    const char* a;
    const char* b;
    bool equal, less;
  };
  // Stamps up to two seconds apart compare equal (05 against 07), three apart do not (05 against
  // 08); one second across midnight still counts as less; an all-blank stamp equals another blank
  // one and is below any dated stamp.
  const Case cases[] = {
      {"20040102030405", "20040102030405", true, false},
      {"20040102030405", "20040102030407", true, false},
      {"20040102030405", "20040102030408", false, true},
      {"20040102235959", "20040103000000", false, true},  // across midnight
      {"20040102030405", "20050102030405", false, true},
      {"              ", "              ", true, false},
      {"              ", "20040102030405", false, true},
      {"20040102030405", "              ", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    Types::Stamp a = Stamp_Of(c.a), b = Stamp_Of(c.b);
    EXPECT_EQ(c.equal, Types::Stamp_Equal(a, b));
    EXPECT_EQ(c.less, Types::Stamp_Less(a, b));
    // The three remaining comparisons are derived from the expected equal and less results.
    EXPECT_EQ(!c.equal && !c.less, Types::Stamp_Greater(a, b));
    EXPECT_EQ(c.equal || c.less, Types::Stamp_Less_Equal(a, b));
    EXPECT_EQ(!c.less, Types::Stamp_Greater_Equal(a, b));
  }
  EXPECT_TRUE(Types::Stamp_Equal(Types::Empty_Stamp, Stamp_Of("              ")));
}

TEST(DebugFlags, OnlyFlagCharactersCanBeSet) {
  Common_Test::Start_Up_Common();
  // '0' is not a flag character, so setting it has no effect.
  Debug_Flags::Set_Flag('0', true);
  EXPECT_FALSE(Debug_Flags::Is_Set('0'));
  Debug_Flags::Set_Flag('k', true);
  EXPECT_TRUE(Debug_Flags::Flag_K());
  EXPECT_FALSE(Debug_Flags::Is_Second_Set('k')) << "the two sets are independent";
  Debug_Flags::Set_Flag('k', false);
  Debug_Flags::Set_Second_Flag('Z', true);
  EXPECT_TRUE(Debug_Flags::Is_Second_Set('Z'));
  Debug_Flags::Set_Second_Flag('Z', false);
}

TEST(StyleSwitches, SetParsesTheSwitchText) {
  Common_Test::Start_Up_Common();
  struct Case {
    const char* text;
    bool ok;
    int32_t column;
  };
  // Column is the 1-based position where parsing stopped: one past the end on success (7 for the
  // six-character "3M100t", 1 for ""), otherwise the rejected character, e.g. 4 for the 'x' after
  // the blank in "ab x", or 2 just past a lone "M".
  const Case cases[] = {{"3M100t", true, 7}, {"x", false, 1},     {"M", false, 2},
                        {"ab x", false, 4},  {"M40000", false, 6}, {"", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Reset before each case so switches from an earlier case do not carry over.
    Style_Switches::Reset();
    Style_Switches::Set_Result result = Style_Switches::Set(c.text);
    EXPECT_EQ(c.ok, result.OK);
    EXPECT_EQ(c.column, result.Column);
  }
  Style_Switches::Reset();
  // Cleared first so the check below shows that Set itself turns Style_Checks_On on.
  Options::Settings.Style_Checks_On = false;
  Style_Switches::Set("3M100t");
  EXPECT_EQ(3, Style_Switches::Indentation);
  EXPECT_EQ(100, Style_Switches::Max_Line_Length);
  EXPECT_TRUE(Style_Switches::Is_On('m'));
  EXPECT_TRUE(Style_Switches::Is_On('t'));
  EXPECT_FALSE(Style_Switches::Is_On('a'));
  EXPECT_TRUE(Options::Settings.Style_Checks_On);
  Style_Switches::Reset();
  // A zero after M leaves the 'm' switch off.
  Style_Switches::Set("M0");
  EXPECT_FALSE(Style_Switches::Is_On('m'));
  Options::Settings.Style_Checks_On = false;
}

TEST(StyleSwitches, SaveWritesTheDefaultSwitches) {
  Common_Test::Start_Up_Common();
  Style_Switches::Set_Default();
  // The saved form is 32 characters: the switch letters, blanks, then "M79"; after Reset it is 32
  // blanks.
  EXPECT_EQ(std::string("3abcefhiklmnprst") + std::string(13, ' ') + "M79", Style_Switches::Save());
  Style_Switches::Reset();
  EXPECT_EQ(std::string(32, ' '), Style_Switches::Save());
  Options::Settings.Style_Checks_On = false;
}

}  // namespace
