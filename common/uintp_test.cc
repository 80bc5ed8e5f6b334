// Universal integers checked against values computed independently, well
// beyond 64 bits.
#include "uintp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "common_test_support.h"
#include "types.h"

namespace {

using Common_Test::Internal_Error_Of;
using Uintp::Uint;

// SetUp runs Common_Test::Start_Up_Common before every test body, so each test begins after the
// same start-up call rather than after whatever an earlier test left.
class UintpTest : public testing::Test {
 protected:
  void SetUp() override { Common_Test::Start_Up_Common(); }
};

// Reads an optional '-' and then decimal digits, building the magnitude as u = u * 10 + digit and
// negating at the end: for "-32" the loop gives 3 and then 32, and the result is -32. Nothing is
// checked, so the text must hold at least one character and only digits after the sign.
Uint From_Text(std::string_view text) {
  bool negative = text[0] == '-';
  Uint u = Uintp::Uint_0;
  for (size_t i = negative ? 1 : 0; i < text.size(); i++) {
    u = Uintp::Sum_Int(Uintp::Product_Int_Right(u, 10), text[i] - '0');
  }
  return negative ? Uintp::Negated(u) : u;
}

// Decimal text through four-digit groups, so that values of any length show.
std::string Text_Of(Uint u) {
  // Zero is answered here because the loop below would not run for it and the text would stay
  // empty.
  if (Uintp::Equal_Int(u, 0)) return "0";
  std::string text;
  // Groups are cut from the magnitude, and the sign of u is added once at the end.
  Uint magnitude = Uintp::Absolute(u);
  while (Uintp::Greater_Int(magnitude, 0)) {
    // The remainder by 10000 is at most 9999, so To_Integer always gets a value that fits an int.
    std::string group = std::to_string(Uintp::To_Integer(Uintp::Remainder_Int(magnitude, 10000)));
    magnitude = Uintp::Quotient_Int(magnitude, 10000);
    // Only groups with more digits above them get leading zeros. For 10005 the low group 5 becomes
    // 0005, while the top group 1 is left as it is, giving 10005.
    if (Uintp::Greater_Int(magnitude, 0)) group.insert(0, 4 - group.size(), '0');
    text.insert(0, group);
  }
  return Uintp::Less_Int(u, 0) ? "-" + text : text;
}

// Image_To_Buffer writes into the shared Image_Buffer, whose text starts at index 1 and runs
// Image_Length characters. Copying it out keeps the result from being overwritten by the next
// image.
std::string Image_Of(Uint u, Uintp::Image_Format format) {
  Uintp::Image_To_Buffer(u, format);
  return std::string(Uintp::Image_Buffer + 1, size_t(Uintp::Image_Length));
}

// A direct handle is its value plus 600032768 at both ends of the direct range, -32767 and
// 1073676289. For 0 and 64, Of_Integer returns the very handles of the named constants.
TEST_F(UintpTest, DirectRangeEndsAndCachedConversions) {
  EXPECT_EQ(Uintp::Of_Integer(1073676289), 600032768 + 1073676289);
  EXPECT_EQ(Uintp::Of_Integer(-32767), 600032768 - 32767);
  EXPECT_EQ(Uintp::Of_Integer(0), Uintp::Uint_0);
  EXPECT_EQ(Uintp::Of_Integer(64), Uintp::Uint_64);

  // One past the top of the direct range is stored, so its handle lies at or above Uint_Low_Bound,
  // and converting the same integer again yields that same handle.
  Uint above = Uintp::Of_Integer(1073676290);
  EXPECT_GE(above, Uintp::Uint_Low_Bound);
  EXPECT_EQ(Uintp::Of_Integer(1073676290), above);

  // One below the bottom of the direct range is stored as two digits in base 32768. 32768 is 1 *
  // 32768 + 0, hence the least digit 0, and To_Integer still returns -32768.
  Uint minus = Uintp::Of_Integer(-32768);
  EXPECT_FALSE(Uintp::Is_Direct(minus));
  EXPECT_EQ(Uintp::Digit_Count(minus), 2);
  EXPECT_EQ(Uintp::Least_Digit(minus), 0);
  EXPECT_EQ(Uintp::To_Integer(minus), -32768);
}

// Adding 1 to the top direct value crosses into stored form. 1073676290 is 32766 * 32768 + 2,
// which the digit count, least digit and quotient below check.
TEST_F(UintpTest, SumLeavingDirectRangeIsStored) {
  Uint top = Uintp::Of_Integer(1073676289);
  Uint sum = Uintp::Sum(top, Uintp::Uint_1);
  EXPECT_FALSE(Uintp::Is_Direct(sum));
  EXPECT_EQ(Uintp::Digit_Count(sum), 2);
  EXPECT_EQ(Uintp::Least_Digit(sum), 2);
  EXPECT_TRUE(Uintp::Equal_Int(Uintp::Quotient_Int(sum, 32768), 32766));
  EXPECT_TRUE(Uintp::Greater_Int(sum, 1073676289));
  // Equal compares values, so it holds whether or not the sum and the converted integer share a
  // handle.
  EXPECT_TRUE(Uintp::Equal(sum, Uintp::Of_Integer(1073676290)));
}

// Each row applies an operation to two parsed operands and compares the decimal text of the
// result, so the rows exercise From_Text and Text_Of along with the operation itself.
TEST_F(UintpTest, ArithmeticMatchesIndependentValues) {
  struct Case {
    std::string_view name;
    Uint (*op)(Uint, Uint);
    std::string_view left, right, result;
  };
  // The division rows fix the sign rules. Quotient truncates toward zero, Remainder takes the
  // dividend's sign and Modulo takes the divisor's, so -7 and 2 give -3, -1 and 1, while 7 and -2
  // give -3, 1 and -1. Gcd with 0 returns the other operand, and any base to the power 0 is 1. The
  // closing rows divide three values by 1 to 12 and by their negatives; there only the dividend's
  // sign shows in the remainder.
  const Case cases[] = {
      {"Sum", Uintp::Sum, "18446744073709563961", "-717897987691852588770249", "-717879540947778879206288"},
      {"Difference", Uintp::Difference, "18446744073709563961", "-717897987691852588770249", "717916434435926298334210"},
      {"Sum", Uintp::Sum, "1000000000000000000000000000007", "1267650600228229401496703205375", "2267650600228229401496703205382"},
      {"Difference", Uintp::Difference, "1000000000000000000000000000007", "1267650600228229401496703205375", "-267650600228229401496703205368"},
      {"Sum", Uintp::Sum, "-5764607523034267647", "123456789012345678901234567890", "123456789006581071378200300243"},
      {"Difference", Uintp::Difference, "-5764607523034267647", "123456789012345678901234567890", "-123456789018110286424268835537"},
      {"Sum", Uintp::Sum, "-717897987691852588770249", "-987654321987654321", "-717898975346174576424570"},
      {"Difference", Uintp::Difference, "-717897987691852588770249", "-987654321987654321", "-717897000037530601115928"},
      {"Sum", Uintp::Sum, "1267650600228229401496703205375", "-1267650600228229401496703205375", "0"},
      {"Difference", Uintp::Difference, "1267650600228229401496703205375", "-1267650600228229401496703205375", "2535301200456458802993406410750"},
      {"Sum", Uintp::Sum, "1073676289", "1", "1073676290"},
      {"Difference", Uintp::Difference, "1073676289", "1", "1073676288"},
      {"Sum", Uintp::Sum, "-32767", "-1", "-32768"},
      {"Difference", Uintp::Difference, "-32767", "-1", "-32766"},
      {"Sum", Uintp::Sum, "-987654321987654321", "-987654321987654321", "-1975308643975308642"},
      {"Difference", Uintp::Difference, "-987654321987654321", "-987654321987654321", "0"},
      {"Product", Uintp::Product, "18446744073709563961", "18446744073709563961", "340282366920938918913485787320750009521"},
      {"Product", Uintp::Product, "-717897987691852588770249", "1000000000000000000000000000007", "-717897987691852588770249000005025285913842968121391743"},
      {"Product", Uintp::Product, "1267650600228229401496703205375", "-5764607523034267647", "-7307508186654556128125641841968449333230559002625"},
      {"Product", Uintp::Product, "123456789012345678901234567890", "-987654321987654321", "-121932631246761163237311385323609205901126352690"},
      {"Product", Uintp::Product, "2147483648", "2147483648", "4611686018427387904"},
      {"Product", Uintp::Product, "-2147483648", "2147483647", "-4611686016279904256"},
      {"Product", Uintp::Product, "1073676289", "1073676289", "1152780773560811521"},
      {"Quotient", Uintp::Quotient, "1000000000000000000000000000007", "7", "142857142857142857142857142858"},
      {"Remainder", Uintp::Remainder, "1000000000000000000000000000007", "7", "1"},
      {"Modulo", Uintp::Modulo, "1000000000000000000000000000007", "7", "1"},
      {"Quotient", Uintp::Quotient, "-1000000000000000000000000000007", "7", "-142857142857142857142857142858"},
      {"Remainder", Uintp::Remainder, "-1000000000000000000000000000007", "7", "-1"},
      {"Modulo", Uintp::Modulo, "-1000000000000000000000000000007", "7", "6"},
      {"Quotient", Uintp::Quotient, "1000000000000000000000000000007", "-7", "-142857142857142857142857142858"},
      {"Remainder", Uintp::Remainder, "1000000000000000000000000000007", "-7", "1"},
      {"Modulo", Uintp::Modulo, "1000000000000000000000000000007", "-7", "-6"},
      {"Quotient", Uintp::Quotient, "-1000000000000000000000000000007", "-7", "142857142857142857142857142858"},
      {"Remainder", Uintp::Remainder, "-1000000000000000000000000000007", "-7", "-1"},
      {"Modulo", Uintp::Modulo, "-1000000000000000000000000000007", "-7", "-1"},
      {"Quotient", Uintp::Quotient, "123456789012345678901234567890", "-987654321987654321", "-124999998748"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-987654321987654321", "432099904777777782"},
      {"Modulo", Uintp::Modulo, "123456789012345678901234567890", "-987654321987654321", "-555554417209876539"},
      {"Quotient", Uintp::Quotient, "-123456789012345678901234567890", "-987654321987654321", "124999998748"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-987654321987654321", "-432099904777777782"},
      {"Modulo", Uintp::Modulo, "-123456789012345678901234567890", "-987654321987654321", "-432099904777777782"},
      {"Quotient", Uintp::Quotient, "1267650600228229401496703205375", "1125899906842627", "1125899906842621"},
      {"Remainder", Uintp::Remainder, "1267650600228229401496703205375", "1125899906842627", "8"},
      {"Modulo", Uintp::Modulo, "1267650600228229401496703205375", "1125899906842627", "8"},
      {"Quotient", Uintp::Quotient, "-1267650600228229401496703205375", "-1125899906842627", "1125899906842621"},
      {"Remainder", Uintp::Remainder, "-1267650600228229401496703205375", "-1125899906842627", "-8"},
      {"Modulo", Uintp::Modulo, "-1267650600228229401496703205375", "-1125899906842627", "-8"},
      {"Quotient", Uintp::Quotient, "1237940039285380274899124223", "35184372088831", "35184372088833"},
      {"Remainder", Uintp::Remainder, "1237940039285380274899124223", "35184372088831", "0"},
      {"Modulo", Uintp::Modulo, "1237940039285380274899124223", "35184372088831", "0"},
      {"Quotient", Uintp::Quotient, "1237940039285345090527035392", "35184372088831", "35184372088832"},
      {"Remainder", Uintp::Remainder, "1237940039285345090527035392", "35184372088831", "0"},
      {"Modulo", Uintp::Modulo, "1237940039285345090527035392", "35184372088831", "0"},
      {"Quotient", Uintp::Quotient, "1606938044258990275541962092341162602522202993782792835301376", "42391158275216203514294433201", "37907387050532168202330577830736"},
      {"Remainder", Uintp::Remainder, "1606938044258990275541962092341162602522202993782792835301376", "42391158275216203514294433201", "9597827864765685605598635440"},
      {"Modulo", Uintp::Modulo, "1606938044258990275541962092341162602522202993782792835301376", "42391158275216203514294433201", "9597827864765685605598635440"},
      {"Quotient", Uintp::Quotient, "-10000000000000000000000000000000000000000", "100000000000000000000", "-100000000000000000000"},
      {"Remainder", Uintp::Remainder, "-10000000000000000000000000000000000000000", "100000000000000000000", "0"},
      {"Modulo", Uintp::Modulo, "-10000000000000000000000000000000000000000", "100000000000000000000", "0"},
      {"Quotient", Uintp::Quotient, "18446744073709563961", "1000000000000000000000000000007", "0"},
      {"Remainder", Uintp::Remainder, "18446744073709563961", "1000000000000000000000000000007", "18446744073709563961"},
      {"Modulo", Uintp::Modulo, "18446744073709563961", "1000000000000000000000000000007", "18446744073709563961"},
      {"Quotient", Uintp::Quotient, "-7", "2", "-3"},
      {"Remainder", Uintp::Remainder, "-7", "2", "-1"},
      {"Modulo", Uintp::Modulo, "-7", "2", "1"},
      {"Quotient", Uintp::Quotient, "7", "-2", "-3"},
      {"Remainder", Uintp::Remainder, "7", "-2", "1"},
      {"Modulo", Uintp::Modulo, "7", "-2", "-1"},
      {"Quotient", Uintp::Quotient, "3221225477", "65537", "49151"},
      {"Remainder", Uintp::Remainder, "3221225477", "65537", "16390"},
      {"Modulo", Uintp::Modulo, "3221225477", "65537", "16390"},
      {"Gcd", Uintp::Gcd, "740740734074074073407407407340", "3950617287950617284", "3276"},
      {"Gcd", Uintp::Gcd, "1329227995784915872903807060280344576", "13367494538843734067838845976576", "1099511627776"},
      {"Gcd", Uintp::Gcd, "1267650600228229401496703205375", "1125899906842623", "1125899906842623"},
      {"Gcd", Uintp::Gcd, "739044147071729616580416051031916488005", "24407490807", "3486784401"},
      {"Gcd", Uintp::Gcd, "100000000000000000000000000000000000000000000000000", "100000000000000000000000000000000000000000000000000", "100000000000000000000000000000000000000000000000000"},
      {"Gcd", Uintp::Gcd, "1000000000000000000000000000007", "0", "1000000000000000000000000000007"},
      {"Gcd", Uintp::Gcd, "1071", "462", "21"},
      {"Gcd", Uintp::Gcd, "18446744073709551616", "1", "1"},
      {"Power", Uintp::Power, "3", "100", "515377520732011331036461129765621272702107522001"},
      {"Power", Uintp::Power, "-3", "101", "-1546132562196033993109383389296863818106322566003"},
      {"Power", Uintp::Power, "10", "40", "10000000000000000000000000000000000000000"},
      {"Power", Uintp::Power, "2", "64", "18446744073709551616"},
      {"Power", Uintp::Power, "2", "65", "36893488147419103232"},
      {"Power", Uintp::Power, "-7", "0", "1"},
      {"Power", Uintp::Power, "0", "5", "0"},
      {"Power", Uintp::Power, "12345678901", "5", "286797186146124672141322529603829810439261970494501"},
      {"Power", Uintp::Power, "-1099511627776", "3", "-1329227995784915872903807060280344576"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "1", "0"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-1", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "1", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-1", "0"},
      {"Remainder", Uintp::Remainder, "2305843009213693953", "1", "0"},
      {"Remainder", Uintp::Remainder, "2305843009213693953", "-1", "0"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "1", "0"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "-1", "0"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "2", "0"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-2", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "2", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-2", "0"},
      {"Remainder", Uintp::Remainder, "2305843009213693954", "2", "0"},
      {"Remainder", Uintp::Remainder, "2305843009213693954", "-2", "0"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "2", "-1"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "-2", "-1"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "3", "0"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-3", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "3", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-3", "0"},
      {"Remainder", Uintp::Remainder, "2305843009213693955", "3", "2"},
      {"Remainder", Uintp::Remainder, "2305843009213693955", "-3", "2"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "3", "0"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "-3", "0"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "4", "2"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-4", "2"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "4", "-2"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-4", "-2"},
      {"Remainder", Uintp::Remainder, "2305843009213693956", "4", "0"},
      {"Remainder", Uintp::Remainder, "2305843009213693956", "-4", "0"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "4", "-3"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "-4", "-3"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "5", "0"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-5", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "5", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-5", "0"},
      {"Remainder", Uintp::Remainder, "2305843009213693957", "5", "2"},
      {"Remainder", Uintp::Remainder, "2305843009213693957", "-5", "2"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "5", "-3"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "-5", "-3"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "6", "0"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-6", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "6", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-6", "0"},
      {"Remainder", Uintp::Remainder, "2305843009213693958", "6", "2"},
      {"Remainder", Uintp::Remainder, "2305843009213693958", "-6", "2"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "6", "-3"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "-6", "-3"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "7", "0"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-7", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "7", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-7", "0"},
      {"Remainder", Uintp::Remainder, "2305843009213693959", "7", "2"},
      {"Remainder", Uintp::Remainder, "2305843009213693959", "-7", "2"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "7", "-6"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "-7", "-6"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "8", "2"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-8", "2"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "8", "-2"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-8", "-2"},
      {"Remainder", Uintp::Remainder, "2305843009213693960", "8", "0"},
      {"Remainder", Uintp::Remainder, "2305843009213693960", "-8", "0"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "8", "-3"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "-8", "-3"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "9", "0"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-9", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "9", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-9", "0"},
      {"Remainder", Uintp::Remainder, "2305843009213693961", "9", "2"},
      {"Remainder", Uintp::Remainder, "2305843009213693961", "-9", "2"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "9", "0"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "-9", "0"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "10", "0"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-10", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "10", "0"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-10", "0"},
      {"Remainder", Uintp::Remainder, "2305843009213693962", "10", "2"},
      {"Remainder", Uintp::Remainder, "2305843009213693962", "-10", "2"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "10", "-3"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "-10", "-3"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "11", "7"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-11", "7"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "11", "-7"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-11", "-7"},
      {"Remainder", Uintp::Remainder, "2305843009213693963", "11", "2"},
      {"Remainder", Uintp::Remainder, "2305843009213693963", "-11", "2"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "11", "-1"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "-11", "-1"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "12", "6"},
      {"Remainder", Uintp::Remainder, "123456789012345678901234567890", "-12", "6"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "12", "-6"},
      {"Remainder", Uintp::Remainder, "-123456789012345678901234567890", "-12", "-6"},
      {"Remainder", Uintp::Remainder, "2305843009213693964", "12", "8"},
      {"Remainder", Uintp::Remainder, "2305843009213693964", "-12", "8"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "12", "-3"},
      {"Remainder", Uintp::Remainder, "-2954312706550833698643", "-12", "-3"},
  };
  for (const Case& c : cases) {
    // The trace names the operation and both operands, so a failing row can be told apart from the
    // many rows that share one operation name.
    SCOPED_TRACE(std::string(c.name) + " " + std::string(c.left) + " " + std::string(c.right));
    // Results are compared as text, so a correct value passes under any handle.
    EXPECT_EQ(Text_Of(c.op(From_Text(c.left), From_Text(c.right))), c.result);
  }
}

// The _Int forms take a machine integer on the right and the _Int_Left forms take one on the left.
// Each result must match the same operation done on a converted operand.
TEST_F(UintpTest, IntegerFormsConvertTheirOperand) {
  Uint big = From_Text("-1000000000000000000000");
  // -2147483647 - 1 spells INT32_MIN because the literal 2147483648 does not fit in an int. The
  // sum is -10**21 - 2**31.
  EXPECT_EQ(Text_Of(Uintp::Sum_Int(big, -2147483647 - 1)), "-1000000000002147483648");
  EXPECT_EQ(Text_Of(Uintp::Difference_Int_Left(5, big)), "1000000000000000000005");
  EXPECT_EQ(Text_Of(Uintp::Product_Int_Left(-3, big)), "3000000000000000000000");
  // 7 divided by -10**21 truncates to 0.
  EXPECT_EQ(Text_Of(Uintp::Quotient_Int_Left(7, big)), "0");
  // 10**21 leaves 6 when divided by 7, so the modulo, which takes the sign of 7, is 7 - 6 = 1.
  EXPECT_EQ(Text_Of(Uintp::Modulo_Int(big, 7)), "1");  // -10**21 mod 7
  // (-2)**63 is exactly INT64_MIN, a value no int operand or result could hold.
  EXPECT_EQ(Text_Of(Uintp::Power_Ints(-2, 63)), "-9223372036854775808");
  // -1 is greater than -10**21, so Maximum_Int returns -1 and Minimum_Int_Left returns the large
  // negative value.
  EXPECT_EQ(Text_Of(Uintp::Maximum_Int(big, -1)), "-1");
  EXPECT_EQ(Text_Of(Uintp::Minimum_Int_Left(-1, big)), "-1000000000000000000000");
  EXPECT_TRUE(Uintp::Less_Int(big, -2147483647 - 1));
  EXPECT_TRUE(Uintp::Greater_Equal_Int_Left(0, big));
  EXPECT_TRUE(Uintp::Not_Equal_Int(big, 0));
}

// Every ordered pair from the list is compared, and each answer must agree with the order of the
// indices. This brings values on both sides of each end of the direct range together: -32768
// against -32767, and 1073676289 against 1073676290.
TEST_F(UintpTest, ComparisonsOrderSignsAndLengths) {
  // Ascending values mixing direct and stored handles of both signs.
  const std::string_view ascending[] = {"-100000000000000000000", "-4294967296", "-32768", "-32767",
                                        "-1", "0", "32767", "1073676289", "1073676290",
                                        "4294967296", "100000000000000000000"};
  constexpr size_t count = std::size(ascending);
  for (size_t i = 0; i < count; i++) {
    for (size_t j = 0; j < count; j++) {
      SCOPED_TRACE(std::string(ascending[i]) + " vs " + std::string(ascending[j]));
      // When i equals j, the two parses of a large value can give two handles, and Equal must
      // still treat them as one value.
      Uint l = From_Text(ascending[i]);
      Uint r = From_Text(ascending[j]);
      EXPECT_EQ(Uintp::Less(l, r), i < j);
      EXPECT_EQ(Uintp::Equal(l, r), i == j);
      EXPECT_EQ(Uintp::Greater_Equal(l, r), i >= j);
      // Maximum and Minimum are checked by value; on a tie either operand satisfies the check.
      EXPECT_TRUE(Uintp::Equal(Uintp::Maximum(l, r), i < j ? r : l));
      EXPECT_TRUE(Uintp::Equal(Uintp::Minimum(l, r), i < j ? l : r));
    }
  }
}

// Parsing the same text twice gives two distinct stored handles, so handle comparison says nothing
// about value; only Equal and Not_Equal decide it.
TEST_F(UintpTest, EqualStoredValuesCompareEqualUnderDifferentHandles) {
  Uint a = From_Text("123456789012345678901234567890");
  Uint b = From_Text("123456789012345678901234567890");
  EXPECT_NE(a, b);
  EXPECT_TRUE(Uintp::Equal(a, b));
  EXPECT_FALSE(Uintp::Not_Equal(a, b));
}

// Each case sits at a bound of int32_t or int64_t, where negating or taking the absolute value in
// machine arithmetic would overflow. The universal integers must give the exact results.
TEST_F(UintpTest, ExtremeMachineValuesNeverOverflow) {
  EXPECT_EQ(Text_Of(Uintp::Of_Long_Integer(INT64_MIN)), "-9223372036854775808");
  EXPECT_EQ(Text_Of(Uintp::Of_Long_Integer(INT64_MAX)), "9223372036854775807");
  EXPECT_EQ(Text_Of(Uintp::Negated(Uintp::Of_Integer(INT32_MIN))), "2147483648");
  EXPECT_EQ(Text_Of(Uintp::Absolute(Uintp::Of_Long_Integer(INT64_MIN))), "9223372036854775808");
  EXPECT_EQ(Uintp::To_Integer(Uintp::Of_Integer(INT32_MIN)), INT32_MIN);
  EXPECT_EQ(Uintp::To_Integer(From_Text("-2147483648")), INT32_MIN);
  EXPECT_EQ(Uintp::To_Integer(From_Text("2147483647")), INT32_MAX);
  // 2**31 is one past INT32_MAX, so To_Integer raises an internal error. Internal_Error_Of runs
  // the call and returns the place the error names.
  EXPECT_EQ(Internal_Error_Of([] { Uintp::To_Integer(From_Text("2147483648")); }), "uintp:2409");
  // -2**31 - 1 is one below INT32_MIN.
  EXPECT_FALSE(Uintp::Is_In_Int_Range(From_Text("-2147483649")));
}

// Raising 2 to 64 twice returns the same handle, and so do repeated calls for 10**30, so the
// second call reuses the first result instead of storing a new value.
TEST_F(UintpTest, PowersOfTwoAndTenComeFromTheCache) {
  Uint first = Uintp::Power(Uintp::Uint_2, Uintp::Uint_64);
  EXPECT_EQ(Text_Of(first), "18446744073709551616");
  EXPECT_EQ(Uintp::Power(Uintp::Uint_2, Uintp::Uint_64), first);
  EXPECT_EQ(Text_Of(Uintp::Power_Ints(2, 40)), "1099511627776");
  Uint ten = Uintp::Power_Ints(10, 30);
  EXPECT_EQ(Uintp::Power_Ints(10, 30), ten);
  // Cached powers survive a release taken before them.
  Uintp::Save_Mark mark = Uintp::Mark();
  Uint cached = Uintp::Power_Ints(10, 50);
  // Release discards what was stored after the mark, yet cached is read through its handle
  // afterwards and must still be 10**50.
  Uintp::Release(mark);
  EXPECT_EQ(Text_Of(cached), "1" + std::string(50, '0'));
}

// Release_Keeping drops every value made after the mark except the one passed in.
// 99999999999999999999 squared plus itself is (10**20 - 1) * 10**20, twenty nines followed by
// twenty zeros, and it must remain as the only entry above the mark.
TEST_F(UintpTest, ReleaseDropsTemporariesAndKeepsChosenValues) {
  Uint before = From_Text("99999999999999999999");
  Uintp::Save_Mark mark = Uintp::Mark();
  Uint square = Uintp::Product(before, before);
  Uint kept = Uintp::Release_Keeping(mark, Uintp::Sum(square, before));
  // Save_Uint one above the mark means the square is gone and only the kept value occupies storage
  // after the mark.
  EXPECT_EQ(Uintp::Mark().Save_Uint, mark.Save_Uint + 1);
  EXPECT_EQ(Text_Of(kept), "9999999999999999999900000000000000000000");
  // before was made ahead of the mark, so the release must leave it unchanged.
  EXPECT_EQ(Text_Of(before), "99999999999999999999");

  mark = Uintp::Mark();
  // -3 times 99999999999999999999 is -299999999999999999997, a stored value. The product on the
  // next line is a temporary that the release must drop.
  Uint one = Uintp::Product(before, Uintp::Of_Integer(-3));
  Uint two = Uintp::Uint_10;
  Uintp::Product(one, one);
  // Two values are kept, yet the test expects only one new entry above the mark and two still
  // equal to the Uint_10 handle. The value 10 lies inside the direct range.
  Uintp::Release_Keeping_Two(mark, one, two);
  EXPECT_EQ(Uintp::Mark().Save_Uint, mark.Save_Uint + 1);
  EXPECT_EQ(Text_Of(one), "-299999999999999999997");
  EXPECT_EQ(two, Uintp::Uint_10);
}

// In AUTO format some values come out in hexadecimal as 16#...#, with an underscore after every
// four digits counted from the left, and others come out in decimal; the rows pin that choice down
// for neighbouring values. An image longer than 27 characters keeps its first 27 and appends E and
// the number of characters dropped.
TEST_F(UintpTest, ImagesInBothBasesWithDroppedCharactersCounted) {
  struct Case {
    std::string_view value;
    Uintp::Image_Format format;
    std::string_view image;
  };
  // For 2**100 the full hexadecimal image is 16#, a 1 and 25 zeros with six underscores, and a
  // closing #: 36 characters. 27 are kept, so it ends E9. Its 31 decimal digits keep 27 and end
  // E4. -10**26 has 28 characters with its sign and ends E1, while 10**26 fits exactly.
  const Case cases[] = {
      {"65535", Uintp::Image_Format::AUTO, "65535"},
      {"4294967295", Uintp::Image_Format::AUTO, "16#FFFF_FFFF#"},
      {"1048576", Uintp::Image_Format::AUTO, "16#1000_00#"},
      {"1000000", Uintp::Image_Format::AUTO, "1000000"},
      {"-5", Uintp::Image_Format::AUTO, "-5"},
      {"65536", Uintp::Image_Format::AUTO, "16#1000_0#"},
      {"3145728", Uintp::Image_Format::AUTO, "3145728"},
      {"0", Uintp::Image_Format::AUTO, "0"},
      {"255", Uintp::Image_Format::HEX, "16#FF#"},
      {"4294967296", Uintp::Image_Format::DECIMAL, "4294967296"},
      {"-18446744073709551615", Uintp::Image_Format::AUTO, "-16#FFFF_FFFF_FFFF_FFFF#"},
      {"1267650600228229401496703205376", Uintp::Image_Format::AUTO, "16#1000_0000_0000_0000_0000E9"},
      {"1267650600228229401496703205376", Uintp::Image_Format::DECIMAL, "126765060022822940149670320E4"},
      {"100000000000000000000000000", Uintp::Image_Format::AUTO, "100000000000000000000000000"},
      {"-100000000000000000000000000", Uintp::Image_Format::AUTO, "-10000000000000000000000000E1"},
      {"10000000000000000000000000000000000000000", Uintp::Image_Format::AUTO, "100000000000000000000000000E14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Image_Of(From_Text(c.value), c.format), c.image);
  }
}

TEST_F(UintpTest, ImageOfAHugeValueKeepsItsExponentInTheBuffer) {
  Uint huge = Uintp::Power_Ints(7, 20000);  // 16902 decimal digits
  // The image keeps 27 of the 16902 digits, so 16875 characters are dropped, and the five-digit
  // count must still appear in full after the E.
  EXPECT_EQ(Image_Of(huge, Uintp::Image_Format::DECIMAL).substr(27), "E16875");
}

// No_Uint has no digits of its own. Its image appends ? to whatever the buffer already holds,
// which is why the image of 42 is made first and the expected text is 42?.
TEST_F(UintpTest, NoValueImageIsAQuestionMarkAppended) {
  Image_Of(Uintp::Of_Integer(42), Uintp::Image_Format::DECIMAL);
  EXPECT_EQ(Image_Of(Uintp::No_Uint, Uintp::Image_Format::AUTO), "42?");
}

// Digit_Count counts base-32768 digits: a single digit for any magnitude up to 32767, zero
// included. Bit_Count counts the bits of the magnitude, and zero has none. For 2**64, which is 16
// * 32768**4, that gives 5 digits and 65 bits.
TEST_F(UintpTest, CountsOfDigitsAndBits) {
  struct Case {
    std::string_view value;
    int32_t digits, bits;
  };
  const Case cases[] = {{"0", 1, 0},          {"-1", 1, 1},           {"32767", 1, 15},
                        {"32768", 2, 16},     {"-2147483648", 3, 32}, {"18446744073709551616", 5, 65},
                        {"-32768", 2, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Uint u = From_Text(c.value);
    EXPECT_EQ(Uintp::Digit_Count(u), c.digits);
    EXPECT_EQ(Uintp::Bit_Count(u), c.bits);
    // The decimal-digit bounds follow from the digit count alone: 5 * d and 4 * d - 3 for d
    // digits. For 2**64 they are 25 and 17, and its 20 decimal digits fall between them.
    EXPECT_EQ(Uintp::Decimal_Digits_High(u), c.digits * 5);
    EXPECT_EQ(Uintp::Decimal_Digits_Low(u), c.digits * 4 - 3);
  }
}

// Each refused call must raise an internal error naming its own place. The Gcd calls put the
// smaller operand first, and then a negative operand second, and each of the two is refused.
TEST_F(UintpTest, InternalErrorsNameTheirPlace) {
  Uint big = From_Text("100000000000000000000");
  EXPECT_EQ(Internal_Error_Of([&] { Uintp::Quotient(big, Uintp::Uint_0); }), "uintp:1232");
  EXPECT_EQ(Internal_Error_Of([&] { Uintp::Remainder(big, Uintp::Uint_0); }), "uintp:2217");
  EXPECT_EQ(Internal_Error_Of([&] { Uintp::Power(big, Uintp::Uint_Minus_1); }), "uintp:1470");
  EXPECT_EQ(Internal_Error_Of([&] { Uintp::Gcd(Uintp::Uint_2, big); }), "uintp:1680");
  EXPECT_EQ(Internal_Error_Of([&] { Uintp::Gcd(big, Uintp::Uint_Minus_1); }), "uintp:1681");
  // The handle one below Uint_Low_Bound makes To_Integer raise.
  EXPECT_EQ(Internal_Error_Of([] { Uintp::To_Integer(Uintp::Uint_Low_Bound - 1); }), "uintp:200");
  // Int_First is a shared variable. Once it is set to Uint_0, Is_In_Int_Range on 1 is expected to
  // raise an internal error instead of answering.
  Uintp::Int_First = Uintp::Uint_0;
  EXPECT_EQ(Internal_Error_Of([] { Uintp::Is_In_Int_Range(Uintp::Uint_1); }), "uintp:1829");
}

}  // namespace
