// Character sets: the fold tables of each identifier set and the derived
// working tables.
#include "char_sets.h"

#include <gtest/gtest.h>

#include <string>

#include "common_test_support.h"
#include "options.h"

namespace {

// Each test starts from the common start-ups. TearDown puts back set 'p' with bracket encoding and
// rebuilds the tables, so later tests in the binary see the same tables whatever set a test chose.
class CharSetsTest : public testing::Test {
 protected:
  void SetUp() override { Common_Test::Start_Up_Common(); }
  void TearDown() override {
    Options::Settings.Identifier_Set = 'p';
    Options::Settings.Wide_Encoding = Wide_Chars::Encoding_Method::WC_BRACKETS;
    Char_Sets::Build_Tables();
  }
  // Changes only the identifier set: Wide_Encoding keeps what the test or TearDown left, which
  // decides code 27.
  void Build(char set) {
    Options::Settings.Identifier_Set = set;
    Char_Sets::Build_Tables();
  }
};

// Reads the entry as unsigned so codes above 0x7f compare equal to hex literals, since a plain
// char may be signed.
int Upper(int code) { return static_cast<unsigned char>(Char_Sets::Fold_Upper[code]); }
int Lower(int code) { return static_cast<unsigned char>(Char_Sets::Fold_Lower[code]); }

// In the PC 437 mapping, "81>9a" makes 0x81 fold up to 0x9a, and Build_Tables' reverse pass sets
// Fold_Lower[0x9a] to 0x81. 0x9b is not named, so it folds to a blank.
TEST_F(CharSetsTest, PcCodePageFoldsItsLetters) {
  Build('p');
  EXPECT_TRUE(Char_Sets::Identifier_Char[0x81]);
  EXPECT_EQ(0x9a, Upper(0x81));
  EXPECT_EQ(0x81, Lower(0x9a));
  EXPECT_FALSE(Char_Sets::Identifier_Char[0x9b]);
  EXPECT_TRUE(Char_Sets::Is_Lower('\x81'));
  EXPECT_TRUE(Char_Sets::Is_Upper('\x9a'));
  EXPECT_EQ(0x83, Upper(0x83)) << "a letter without capital stays itself";
}

// Set 'x' selects no table, so it falls back to Fold_No_Upper_Half, where 0xc0 folds to a blank.
TEST_F(CharSetsTest, UpperHalfOfEachSet) {
  // One code kept, one folded and one refused per set (-1: folds to blank).
  struct Case {
    char set;
    int code, upper;
  };
  const Case cases[] = {
      {'1', 0xc0, 0xc0}, {'1', 0xe9, 0xc9}, {'1', 0xf7, -1},   {'1', 0xff, 0xff},
      {'w', 0xfe, 0xde}, {'2', 0xb1, 0xa1}, {'2', 0xff, 0xdf}, {'2', 0xa2, -1},
      {'3', 0xe4, 0xc4}, {'3', 0xe3, -1},   {'3', 0xc3, -1},   {'3', 0xbf, 0xaf},
      {'4', 0xbe, 0xae}, {'4', 0xdf, -1},   {'4', 0xaf, -1},   {'5', 0xd0, 0xb0},
      {'5', 0xef, 0xcf}, {'5', 0xfc, 0xac}, {'5', 0xad, -1},   {'5', 0xf0, -1},
      {'8', 0x88, 0xd2}, {'8', 0xec, 0xed}, {'8', 0xd1, 0xd1}, {'8', 0xd9, -1},
      {'9', 0xbe, 0xff}, {'9', 0xa8, 0xa6}, {'9', 0xa4, -1},   {'f', 0x80, 0x80},
      {'f', 0xff, 0xff}, {'x', 0xc0, -1},   {'p', 0xa4, 0xa5}, {'p', 0xfc, 0xfc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.set) + " " + std::to_string(c.code));
    Build(c.set);
    // For example, '9' with 0xbe reads "be>ff" in the Latin 9 mapping, so its upper form is 0xff.
    EXPECT_EQ(c.upper < 0 ? ' ' : c.upper, Upper(c.code));
    EXPECT_EQ(c.upper >= 0, Char_Sets::Identifier_Char[c.code]);
  }
}

TEST_F(CharSetsTest, LowerHalfIsTheSameInEverySet) {
  for (char set : std::string("123458pf9wx")) {
    SCOPED_TRACE(set);
    Build(set);
    EXPECT_EQ('A', Upper('a'));
    EXPECT_EQ('a', Lower('A'));
    EXPECT_EQ('7', Upper('7'));
    EXPECT_EQ('_', Upper('_'));
    EXPECT_TRUE(Char_Sets::Identifier_Char[static_cast<unsigned char>('[')])
        << "the bracket notation opens identifiers";
    for (char c : std::string("!\"#$%&'()*+,-./:;<=>?@\\]^`{|}~ ")) {
      EXPECT_FALSE(Char_Sets::Identifier_Char[static_cast<unsigned char>(c)]) << c;
      EXPECT_EQ(c, Lower(static_cast<unsigned char>(c))) << "non-letters fold down to themselves";
    }
    // Holds for 'w' only while Wide_Encoding is not the hex escape method.
    EXPECT_FALSE(Char_Sets::Identifier_Char[27]);
  }
}

// Each j whose upper fold u differs sets Fold_Lower[u] = j, so the highest such j wins. 'e0' folds
// to 'c0', so Lower(0xc0) is 0xe0. '-' folds to a blank, so the reverse pass writes '-' into
// Fold_Lower[' ']; the explicit reset puts the blank back there.
TEST_F(CharSetsTest, LowerFoldTakesTheLastLetterThatFoldsUp) {
  Build('1');
  EXPECT_EQ(0xe0, Lower(0xc0));
  EXPECT_EQ(0xff, Lower(0xff)) << "a letter that folds to itself stays";
  EXPECT_EQ(' ', Lower(' '));
  EXPECT_TRUE(Char_Sets::Is_Lower('-')) << "non-identifier characters count as lower";
  EXPECT_FALSE(Char_Sets::Is_Lower(' '));
  EXPECT_FALSE(Char_Sets::Is_Upper('-'));
}

// Both builds use hex escapes, so only the set differs between the two checks.
TEST_F(CharSetsTest, EscapeIsAnIdentifierCharacterOnlyForWideSetWithHexEscapes) {
  Options::Settings.Wide_Encoding = Wide_Chars::Encoding_Method::WC_HEX_ESCAPE;
  Build('w');
  EXPECT_TRUE(Char_Sets::Identifier_Char[27]);
  Build('1');
  EXPECT_FALSE(Char_Sets::Identifier_Char[27]);
}

}  // namespace
