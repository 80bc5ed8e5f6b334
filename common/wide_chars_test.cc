// Wide characters: reading, writing and skipping encoded character codes in
// every encoding method.
#include "wide_chars.h"

#include <gtest/gtest.h>

#include <string>

#include "options.h"

namespace {

using Wide_Chars::Encoding_Method;

// TearDown puts the shared Options::Settings.Wide_Encoding back to WC_BRACKETS after each test, so
// a method chosen in one test does not carry into the next. The tests that set no method read it
// as an earlier test left it.
class WideCharsTest : public testing::Test {
 protected:
  void TearDown() override { Options::Settings.Wide_Encoding = Encoding_Method::WC_BRACKETS; }
};

// Stores code from position 0 in a zeroed 16-character buffer, so slot 0 stays unused. Store_Wide
// leaves position on the last character written, which makes position the length. For 0x0101 under
// brackets, eight characters go to text[1..8] and position ends at 8.
std::string Stored(Types::Char_Code code) {
  char text[16] = {};
  int32_t position = 0;
  Wide_Chars::Store_Wide(code, std::span<char>(text), position);
  return std::string(text + 1, size_t(position));
}

TEST_F(WideCharsTest, EveryMethodReadsBackWhatItStores) {
  struct Case {
    Encoding_Method method;
    Types::Char_Code code;
    std::string stored;
  };
  // Each case gives the exact stored form. Under brackets, hex escape and upper half, a code that
  // fits in one character is stored as that character. Brackets write four upper-case digits for
  // larger codes.
  const Case cases[] = {
      {Encoding_Method::WC_BRACKETS, 0x0101, "[\"0101\"]"},
      {Encoding_Method::WC_BRACKETS, 0x41, "A"},
      {Encoding_Method::WC_BRACKETS, 0xe9, "\xe9"},
      {Encoding_Method::WC_BRACKETS, 0xabcd, "[\"ABCD\"]"},
      {Encoding_Method::WC_HEX_ESCAPE, 0x1234, "\x1b" "1234"},
      {Encoding_Method::WC_HEX_ESCAPE, 0xff, "\xff"},
      {Encoding_Method::WC_UPPER_HALF, 0x8041, "\x80" "A"},
      {Encoding_Method::WC_UPPER_HALF, 0x7f, "\x7f"},
      {Encoding_Method::WC_SHIFT_JIS, 0x2121, "\x81\x40"},
      {Encoding_Method::WC_SHIFT_JIS, 0x3021, "\x88\x9f"},
      {Encoding_Method::WC_SHIFT_JIS, 0x5e7e, "\x9f\xfc"},
      {Encoding_Method::WC_SHIFT_JIS, 0x5f7e, "\xe0\x9e"},
      {Encoding_Method::WC_SHIFT_JIS, 0x6060, "\xe0\xde"},
      {Encoding_Method::WC_EUC, 0x3021, "\xb0\xa1"},
      {Encoding_Method::WC_UTF8, 0x41, "A"},
      {Encoding_Method::WC_UTF8, 0xe9, "\xc3\xa9"},
      {Encoding_Method::WC_UTF8, 0x20ac, "\xe2\x82\xac"},
      {Encoding_Method::WC_UTF8, 0xffff, "\xef\xbf\xbf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Options::Settings.Wide_Encoding = c.method;
    EXPECT_EQ(c.stored, Stored(c.code));
    // A '.' on each side makes the reader start at 1 and shows that it stops before the trailing
    // dot, at index size - 1. For the eight-character bracket form the text has 10 characters, so
    // reading ends at 9.
    std::string text = "." + c.stored + ".";
    int32_t position = 1;
    Wide_Chars::Read_Result result = Wide_Chars::Read_Wide(text, position);
    EXPECT_FALSE(result.Error);
    EXPECT_EQ(c.code, result.Code);
    EXPECT_EQ(int32_t(text.size()) - 1, position);
    position = 1;
    Wide_Chars::Pass_Wide(text, position);
    EXPECT_EQ(int32_t(text.size()) - 1, position);
  }
}

TEST_F(WideCharsTest, MalformedSequencesFailOnTheBreakingCharacter) {
  struct Case {
    Encoding_Method method;
    std::string text;
    Types::Char_Code code;
    bool error;
    int32_t position_after;
  };
  // On success position_after is just past the sequence. On error it is the character that broke
  // the form: the 'g' at 3, the quote after a third digit at 5, or the NUL past the end at 5 and
  // at 1. Lower-case hex digits are accepted.
  const Case cases[] = {
      {Encoding_Method::WC_BRACKETS, "[\"41\"]", 0x41, false, 6},
      {Encoding_Method::WC_BRACKETS, "[\"0041\"]x", 0x41, false, 8},
      {Encoding_Method::WC_BRACKETS, "[\"4a\"]", 0x4a, false, 6},
      {Encoding_Method::WC_BRACKETS, "[x", 0, true, 1},
      {Encoding_Method::WC_BRACKETS, "[\"4g\"]", 0, true, 3},
      {Encoding_Method::WC_BRACKETS, "[\"414\"]", 0, true, 5},
      {Encoding_Method::WC_BRACKETS, "[\"41\"", 0, true, 5},
      {Encoding_Method::WC_BRACKETS, "[", 0, true, 1},
      {Encoding_Method::WC_BRACKETS, "ab", 'a', false, 1},
      {Encoding_Method::WC_HEX_ESCAPE, "\x1b" "12x4", 0, true, 3},
      {Encoding_Method::WC_UTF8, "\xc3(", 0, true, 1},
      {Encoding_Method::WC_UTF8, "\xe2\x82(", 0, true, 2},
      {Encoding_Method::WC_UTF8, "\x80", 0, true, 0},
      {Encoding_Method::WC_UTF8, "\xf0\x90\x80\x80", 0, true, 0},
      {Encoding_Method::WC_EUC, "a", 'a', false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Options::Settings.Wide_Encoding = c.method;
    int32_t position = 0;
    Wide_Chars::Read_Result result = Wide_Chars::Read_Wide(c.text, position);
    EXPECT_EQ(c.error, result.Error);
    EXPECT_EQ(c.code, result.Code);
    EXPECT_EQ(c.position_after, position);
  }
}

// Uses the bracket method left by TearDown. An undecodable bracket sequence is passed by its '['
// alone, while a valid four-digit form of a code below 256 is passed whole.
TEST_F(WideCharsTest, PassSkipsOneCharacterOfAnUndecodableSequence) {
  int32_t position = 0;
  Wide_Chars::Pass_Wide("[\"zz\"]", position);
  EXPECT_EQ(1, position);
  position = 0;
  Wide_Chars::Pass_Wide("[\"00e9\"]", position);
  EXPECT_EQ(8, position);
}

// A five-character buffer leaves four usable slots after slot 0. Of the eight characters only the
// first four are kept, and position stops at 4.
TEST_F(WideCharsTest, StoreDropsWhatDoesNotFit) {
  char text[5] = {};
  int32_t position = 0;
  Wide_Chars::Store_Wide(0x0101, std::span<char>(text), position);
  EXPECT_EQ(4, position);
  EXPECT_EQ("[\"01", std::string(text + 1, 4));
}

TEST_F(WideCharsTest, WideStartDependsOnTheMethod) {
  struct Case {
    Encoding_Method method;
    const char* text;
    bool start;
  };
  const Case cases[] = {
      {Encoding_Method::WC_BRACKETS, "[\"41\"]", true},
      {Encoding_Method::WC_BRACKETS, "[\"\"", false},
      {Encoding_Method::WC_BRACKETS, "[a", false},
      {Encoding_Method::WC_BRACKETS, "\xe9", false},
      {Encoding_Method::WC_HEX_ESCAPE, "\x1b", true},
      {Encoding_Method::WC_HEX_ESCAPE, "\xe9", false},
      {Encoding_Method::WC_UTF8, "\xe9", true},
      {Encoding_Method::WC_EUC, "a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Options::Settings.Wide_Encoding = c.method;
    EXPECT_EQ(c.start, Wide_Chars::Is_Wide_Start(c.text, 0));
  }
  EXPECT_EQ(8, Wide_Chars::Longest_Sequence());
}

}  // namespace
