// String table: building, sharing, reading back and printing strings.
#include "stringt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common_test_support.h"
#include "console.h"
#include "namet.h"
#include "types.h"

namespace {

using Common_Test::Internal_Error_Of;

class StringtTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test restarts the common units, so the first string made is First_String, 400000001, as
    // the first test expects.
    Common_Test::Start_Up_Common();
  }
  void TearDown() override { Console::Remove_Line_Hook(); }
};

Stringt::String_Ref Make(std::string_view text) {
  Stringt::Begin_String();
  Stringt::Add_Text(text);
  return Stringt::Finish_String();
}

// The text is read back through the 1-based work buffer, so it is cut at Max_Work_Length and
// raises for codes wider than a char.
std::string Text_Of(Stringt::String_Ref s) {
  Stringt::Load_Into_Work_Buffer(s);
  return std::string(Namet::Work_Buffer + 1, size_t(Namet::Work_Length));
}

// Print_Of takes a plain function pointer, so the lambdas passed must capture nothing. That is why
// a printed string reference is kept in a static.
std::string Print_Of(void (*print)()) {
  return Common_Test::Console_Output_Of([print] {
    print();
    Console::End_Line();
  });
}

TEST_F(StringtTest, StringsCountFromTheirFirstIdentifierAndReadBack) {
  Stringt::String_Ref first = Make("ab");
  Stringt::String_Ref empty = Make("");
  EXPECT_EQ(first, 400000001);
  EXPECT_EQ(empty, 400000002);
  EXPECT_EQ(Stringt::Length_Of(empty), 0);
  // Strings_Address points at slot First_String, so [1] is the empty string's record. "ab" used
  // characters 0 and 1, which leaves 2 free.
  EXPECT_EQ(Stringt::Strings_Address()[1].Start, 2);  // the next free character
  EXPECT_EQ(Text_Of(first), "ab");
  EXPECT_EQ(Stringt::Char_At(first, 2), 'b');
}

TEST_F(StringtTest, DroppedLastCharacterIsReplacedInPlace) {
  Stringt::Begin_String();
  Stringt::Add_Text("abc");
  Stringt::Drop_Last_Char();
  Stringt::Add_Char('Z');
  Stringt::String_Ref s = Stringt::Finish_String();
  EXPECT_EQ(Text_Of(s), "abZ");
  // A string made afterwards starts after the shortened one without picking up the dropped
  // character.
  EXPECT_EQ(Text_Of(Make("next")), "next");
}

TEST_F(StringtTest, CopyOfTheLastStringSharesItsCharacters) {
  Stringt::String_Ref older = Make("older");
  Stringt::String_Ref last = Make("last");
  // "last" ends at the character top, so the copy shares its run and the added '!' extends it.
  Stringt::Begin_Copy(last);
  Stringt::Add_Char('!');
  Stringt::String_Ref shared = Stringt::Finish_String();
  // Subtracting 400000001 turns an identifier into an offset from the storage address.
  EXPECT_EQ(Stringt::Strings_Address()[shared - 400000001].Start,
            Stringt::Strings_Address()[last - 400000001].Start);
  EXPECT_EQ(Text_Of(shared), "last!");

  // "older" no longer ends at the top, so its characters must be copied to a new start.
  Stringt::Begin_Copy(older);
  Stringt::String_Ref copied = Stringt::Finish_String();
  EXPECT_NE(Stringt::Strings_Address()[copied - 400000001].Start,
            Stringt::Strings_Address()[older - 400000001].Start);
  EXPECT_TRUE(Stringt::Equal(copied, older));
  EXPECT_FALSE(Stringt::Equal(copied, last));
  // "olde" differs from "older" only in length, which Equal checks first.
  EXPECT_FALSE(Stringt::Equal(Make("olde"), older));
}

TEST_F(StringtTest, CopyingAnOlderStringSurvivesTableGrowth) {
  Stringt::String_Ref long_one = Make(std::string(3000, 'x'));
  // "y" now ends the table, so the copy cannot share and must add 3000 characters one by one while
  // the table grows.
  Make("y");
  Stringt::Begin_Copy(long_one);
  Stringt::String_Ref copy = Stringt::Finish_String();
  EXPECT_TRUE(Stringt::Equal(copy, long_one));
}

TEST_F(StringtTest, AddedPiecesAndDecimals) {
  struct Case {
    int32_t value;
    std::string_view text;
  };
  // INT32_MIN has no 32-bit negation, so this case exercises the 64-bit magnitude.
  const Case cases[] = {{0, "0"}, {-1, "-1"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Stringt::Begin_String();
    Stringt::Add_Decimal(c.value);
    EXPECT_EQ(Text_Of(Stringt::Finish_String()), c.text);
  }
  Stringt::String_Ref part = Make("xy");
  Stringt::Begin_String();
  Stringt::Add_String(part);
  Stringt::Add_String_Char(Types::Code_Of('z'));
  EXPECT_EQ(Text_Of(Stringt::Finish_String()), "xyz");
}

TEST_F(StringtTest, WorkBufferRoundTrips) {
  Namet::Work_Length = 0;
  Namet::Append_Text("from buffer");
  Stringt::String_Ref s = Stringt::From_Work_Buffer();
  Namet::Work_Length = 0;
  Namet::Append_Text("<");
  // Appending keeps the "<" already in the buffer and continues after it.
  Stringt::Append_To_Work_Buffer(s);
  EXPECT_EQ(std::string(Namet::Work_Buffer + 1, size_t(Namet::Work_Length)), "<from buffer");
}

TEST_F(StringtTest, LoadingStopsAtTheEndOfTheWorkBuffer) {
  Stringt::String_Ref s = Make(std::string(Namet::Max_Work_Length + 10, 'q'));
  Stringt::Load_Into_Work_Buffer(s);
  // The extra 10 characters are dropped, not written past the buffer.
  EXPECT_EQ(Namet::Work_Length, Namet::Max_Work_Length);
}

TEST_F(StringtTest, BadPositionsAndWideCodesAreInternalErrors) {
  Stringt::String_Ref s = Make("ab");
  EXPECT_EQ(Internal_Error_Of([&] { Stringt::Char_At(s, 0); }), "stringt:106");
  EXPECT_EQ(Internal_Error_Of([&] { Stringt::Char_At(s, 3); }), "stringt:106");
  EXPECT_EQ(Internal_Error_Of([] { Stringt::Char_At(Stringt::Null_String, 1); }), "stringt:106");
  // s + 1 is one past the last string made, so it is out of range.
  EXPECT_EQ(Internal_Error_Of([&] { Stringt::Char_At(s + 1, 1); }), "stringt:106");
  Stringt::Begin_String();
  // Storing code 256 succeeds; only converting it to a char fails, when it is loaded.
  Stringt::Add_String_Char(256);
  Stringt::String_Ref wide = Stringt::Finish_String();
  EXPECT_EQ(Internal_Error_Of([&] { Stringt::Load_Into_Work_Buffer(wide); }), "types:131");
}

TEST_F(StringtTest, PrintedEntriesQuoteAndBracketCodes) {
  Stringt::Begin_String();
  Stringt::Add_Char('a');
  Stringt::Add_Char('"');
  Stringt::Add_String_Char(0x0101);
  Stringt::Add_String_Char(7);
  static Stringt::String_Ref s;
  s = Stringt::Finish_String();
  // The expected output shows 'a', the doubled quote, 0x0101 as four hex digits and 7 as two.
  EXPECT_EQ(Print_Of([] { Stringt::Print_Entry(s); }), "\"a\"\"[\"0101\"][\"07\"]\"\n");
  EXPECT_EQ(Print_Of([] { Stringt::Print_Entry(Stringt::Null_String); }), "no string\n");
  EXPECT_EQ(Print_Of([] { Stringt::Print_Char_Code(0xabcd); }), "[\"abcd\"]\n");
}

TEST_F(StringtTest, FrozenTablesRefuseToGrow) {
  Make("abc");
  Stringt::Freeze();
  // The failed growth raises Types::Internal_Error. After Thaw the same string can be made
  // normally.
  EXPECT_THROW(Make("more"), Types::Internal_Error);
  Stringt::Thaw();
  EXPECT_EQ(Text_Of(Make("more")), "more");
}

}  // namespace
