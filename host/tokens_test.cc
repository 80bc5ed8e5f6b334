/*
 * Checks two things in Tokens: that chosen token kinds keep fixed numeric values and image
 * strings, and that a scan state captured with Capture_Scan_State comes back unchanged through
 * Reinstate_Scan_State after Start_Up has run again.
 */
#include "tokens.h"

#include <gtest/gtest.h>

namespace {

TEST(Tokens, KindsKeepTheirPlaceAndImage) {
  struct Case {
    Tokens::Token_Kind kind;
    int value;
    std::string_view image;
  };
  // Each case pins a kind's position in the enumeration, so adding or removing a kind before it
  // changes its value and fails the test.
  constexpr Case cases[] = {
      {Tokens::Token_Kind::TOK_INTEGER_LITERAL, 0, "TOK_INTEGER_LITERAL"},
      {Tokens::Token_Kind::TOK_IDENTIFIER, 5, "TOK_IDENTIFIER"},
      {Tokens::Token_Kind::TOK_GREATER_GREATER, 40, "TOK_GREATER_GREATER"},
      {Tokens::Token_Kind::TOK_LESS_LESS, 59, "TOK_LESS_LESS"},
      {Tokens::Token_Kind::TOK_SEPARATE, 96, "TOK_SEPARATE"},
      {Tokens::Token_Kind::TOK_EOF, 97, "TOK_EOF"},
      {Tokens::Token_Kind::TOK_EXTERNAL, 104, "TOK_EXTERNAL"},
      {Tokens::Token_Kind::NO_TOKEN, 108, "NO_TOKEN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value, static_cast<int>(c.kind));
    EXPECT_EQ(c.image, Tokens::Image(c.kind));
  }
}

TEST(Tokens, ReinstatedStateGivesBackEverySavedVariable) {
  Tokens::Start_Up();
  // Each field gets a distinct value, so a capture or reinstate that swaps two fields shows up as
  // a mismatch.
  Tokens::Scan_Position = 11;
  Tokens::Current_Token = Tokens::Token_Kind::TOK_IS;
  Tokens::Token_Position = 9;
  Tokens::Line_Start = 3;
  Tokens::Start_Column = 8;
  Tokens::Checksum = 0xdeadbeef;
  Tokens::First_Non_Blank_Position = 4;
  Tokens::Token_Node = 7;
  Tokens::Current_Token_Name = Namet::Invalid_Name;
  Tokens::Previous_Token = Tokens::Token_Kind::TOK_IDENTIFIER;
  Tokens::Previous_Token_Position = 5;
  Tokens::Scan_State saved;
  Tokens::Capture_Scan_State(saved);
  // Running Start_Up again means any value it changes can only return through
  // Reinstate_Scan_State.
  Tokens::Start_Up();
  Tokens::Reinstate_Scan_State(saved);
  EXPECT_EQ(11, Tokens::Scan_Position);
  EXPECT_EQ(Tokens::Token_Kind::TOK_IS, Tokens::Current_Token);
  EXPECT_EQ(9, Tokens::Token_Position);
  EXPECT_EQ(3, Tokens::Line_Start);
  EXPECT_EQ(8, Tokens::Start_Column);
  EXPECT_EQ(0xdeadbeefu, Tokens::Checksum);
  EXPECT_EQ(4, Tokens::First_Non_Blank_Position);
  EXPECT_EQ(7, Tokens::Token_Node);
  EXPECT_EQ(Namet::Invalid_Name, Tokens::Current_Token_Name);
  EXPECT_EQ(Tokens::Token_Kind::TOK_IDENTIFIER, Tokens::Previous_Token);
  EXPECT_EQ(5, Tokens::Previous_Token_Position);
}

}  // namespace
