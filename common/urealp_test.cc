// Universal reals: storage forms, normalisation, exact arithmetic,
// comparison across forms, conversions and printing.
#include "urealp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "common_test_support.h"
#include "console.h"
#include "types.h"
#include "uintp.h"

namespace {

using Uintp::Uint;
using Urealp::Ureal;

using Common_Test::Internal_Error_Of;

// Every test begins with the shared start-up, and StoredFormsKeepTheirParts relies on that: it
// expects the constants to sit first in the table, Ureal_0 at First_Ureal.
class UrealpTest : public testing::Test {
 protected:
  void SetUp() override { Common_Test::Start_Up_Common(); }
};

// Negative values are allowed. The Urealp side moves the sign of a negative Num into the Negative
// flag, as the first test shows.
Uint U(int64_t value) { return Uintp::Of_Long_Integer(value); }

// A negative num gives the same stored form as a positive num with negative set, so Real(-5, 1, 0)
// is stored as (5, 1, 0, negative).
Ureal Real(int64_t num, int64_t den, int32_t rbase, bool negative = false) {
  return Urealp::From_Parts(U(num), U(den), rbase, negative);
}

// The image lives in a shared buffer that the next Image_To_Buffer call overwrites, so it is
// copied into a string at once.
std::string Decimal(Uint u) {
  Uintp::Image_To_Buffer(u, Uintp::Image_Format::DECIMAL);
  return std::string(Uintp::Image_Buffer + 1, size_t(Uintp::Image_Length));
}

// The value as a reduced ratio "[-]n/d".
std::string Ratio_Of(Ureal real) {
  // The sign is dropped for zero, so a negative zero such as Real(0, 7, 0, true) reads "0/1".
  std::string sign = Urealp::Is_Negative(real) && !Urealp::Is_Zero(real) ? "-" : "";
  return sign + Decimal(Urealp::Normalized_Numerator(real)) + "/" +
         Decimal(Urealp::Normalized_Denominator(real));
}

// The stored form "(num, den, rbase[, negative])".
std::string Form_Of(Ureal real) {
  // This shows the parts exactly as stored, without normalisation. The negative flag is shown even
  // on a zero.
  return "(" + Decimal(Urealp::Numerator(real)) + ", " + Decimal(Urealp::Denominator(real)) + ", " +
         std::to_string(Urealp::Base_Of(real)) + (Urealp::Is_Negative(real) ? ", negative)" : ")");
}

// The captured text includes the newline from Print_Line, which is why PrintedForms appends "\n"
// to each expected string.
std::string Print_Of(Ureal real) {
  return Common_Test::Console_Output_Of([real] { Urealp::Print_Line(real); });
}

// Ureal_M_10_36 is kept as 1 x 10 ** 36 because its Den of -36 is a negated power. Ureal_2_M_80 is
// the fourteenth constant made, at First_Ureal + 13.
TEST_F(UrealpTest, StoredFormsKeepTheirParts) {
  EXPECT_EQ(Form_Of(Real(-5, 1, 0)), "(5, 1, 0, negative)");
  EXPECT_EQ(Form_Of(Urealp::Of_Uint(U(-7))), "(7, 1, 0, negative)");
  EXPECT_EQ(Form_Of(Urealp::Ureal_2_M_80()), "(1, 80, 2)");
  EXPECT_EQ(Form_Of(Urealp::Ureal_M_10_36()), "(1, -36, 10, negative)");
  EXPECT_EQ(Urealp::Ureal_0(), Urealp::First_Ureal);
  EXPECT_EQ(Urealp::Ureal_2_M_80(), Urealp::First_Ureal + 13);
}

// Worked values: (6, 3, 2) is 6 x 2 ** -3 = 6/8 = 3/4, (3, -2, 10) is 3 x 10 ** 2 = 300, and (-25,
// 1, 10) is -2.5 = -5/2.
TEST_F(UrealpTest, NormalisationReducesEveryForm) {
  struct Case {
    Ureal real;
    std::string_view ratio;
  };
  const Case cases[] = {
      {Real(12, 18, 0), "2/3"},       {Real(6, 3, 2), "3/4"},
      {Real(3, -2, 10), "300/1"},     {Real(0, 7, 0, true), "0/1"},
      {Real(-25, 1, 10), "-5/2"},     {Urealp::Ureal_2_80(), "1208925819614629174706176/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    EXPECT_EQ(Ratio_Of(c.real), c.ratio);
  }
}

// Same-base sums stay in base form: 0.5 + 0.5 gives 2 x 2 ** -1, and 2.5 - 0.03 gives 247 x 10 **
// -2. Mixed forms give a ratio. For the two zero sums, the sign of the zero follows the left
// operand.
TEST_F(UrealpTest, SumsKeepABaseFormOrGiveARatio) {
  Ureal half = Urealp::Ureal_Half();
  EXPECT_EQ(Form_Of(Urealp::Sum(half, half)), "(2, 1, 2)");
  EXPECT_EQ(Form_Of(Urealp::Sum(Real(25, 1, 10), Real(3, 2, 10, true))), "(247, 2, 10)");
  EXPECT_EQ(Ratio_Of(Urealp::Sum(Real(1, 3, 0), half)), "5/6");
  EXPECT_EQ(Ratio_Of(Urealp::Difference(Real(1, 3, 0), half)), "-1/6");
  EXPECT_EQ(Ratio_Of(Urealp::Sum_Uint(Real(1, 3, 0), U(-1))), "-2/3");
  Ureal x = Real(7, 3, 0, true);
  EXPECT_EQ(Form_Of(Urealp::Sum(x, Urealp::Negated(x))), "(0, 1, 0, negative)");
  EXPECT_EQ(Form_Of(Urealp::Sum(Urealp::Negated(x), x)), "(0, 1, 0)");
}

// 0.3 x 1/3 = 0.1 still fits base 10, but 0.1 x 1/3 = 1/30 does not. -3/4 x 10 = -7.5 is kept as
// 15 x 2 ** -1. 0.6 / 300 = 0.002 gives (2, 3, 10). Dividing by negative zero raises an internal
// error.
TEST_F(UrealpTest, ProductsAndQuotients) {
  EXPECT_EQ(Form_Of(Urealp::Product(Real(3, 1, 10), Real(1, 3, 0))), "(1, 1, 10)");
  EXPECT_EQ(Ratio_Of(Urealp::Product(Real(1, 1, 10), Real(1, 3, 0))), "1/30");
  EXPECT_EQ(Form_Of(Urealp::Product(Real(3, 2, 2, true), Real(5, -1, 2))), "(15, 1, 2, negative)");
  EXPECT_EQ(Ratio_Of(Urealp::Product(Real(3, 1, 2), Real(1, 1, 10))), "3/20");
  EXPECT_EQ(Form_Of(Urealp::Quotient(Real(6, 1, 10), Real(3, -2, 10))), "(2, 3, 10)");
  EXPECT_EQ(Form_Of(Urealp::Quotient(Real(6, 1, 10), Real(3, 4, 0, true))), "(8, 1, 10, negative)");
  EXPECT_EQ(Ratio_Of(Urealp::Quotient(Real(1, 1, 10), Real(3, 1, 0))), "1/30");
  EXPECT_EQ(Ratio_Of(Urealp::Quotient_Uint_Left(U(1), Real(3, 4, 0))), "4/3");
  EXPECT_EQ(Internal_Error_Of([] { Urealp::Quotient(Urealp::Ureal_1(), Urealp::Ureal_M_0()); }),
            "urealp:645");
}

// An integer ratio raised to a power becomes a base form: 3 ** -2 = 1 x 3 ** -2, and (-2) ** 3 = 1
// x 2 ** 3, negative. A non-integer ratio stays a ratio, as in 27/8. A base-10 form multiplies its
// exponent: 0.3 ** 2 = 9 x 10 ** -2.
TEST_F(UrealpTest, PowersOfSmallIntegersKeepTheBase) {
  EXPECT_EQ(Form_Of(Urealp::Power(Real(3, 1, 0), U(-2))), "(1, 2, 3)");
  EXPECT_EQ(Form_Of(Urealp::Power(Real(-2, 1, 0), U(3))), "(1, -3, 2, negative)");
  EXPECT_EQ(Form_Of(Urealp::Power(Real(3, 2, 0), U(3))), "(27, 8, 0)");
  EXPECT_EQ(Form_Of(Urealp::Power(Real(3, 1, 10), U(2))), "(9, 2, 10)");
  EXPECT_EQ(Ratio_Of(Urealp::Power(Real(3, 2, 0, true), U(-3))), "-8/27");
  // A base form to a negative power is the reciprocal of its value: 0.5 ** -2.
  EXPECT_EQ(Ratio_Of(Urealp::Power(Real(5, 1, 10), U(-2))), "4/1");
  EXPECT_EQ(Ratio_Of(Urealp::Power(Urealp::Ureal_1(), U(-5))), "1/1");
  EXPECT_TRUE(Urealp::Is_Zero(Urealp::Power(Urealp::Ureal_0(), U(3))));
  EXPECT_EQ(Internal_Error_Of([] { Urealp::Power(Urealp::Ureal_0(), U(-1)); }), "urealp:818");
}

// Each ordered pair is checked, so every stored form is compared with every other, both signs
// included.
TEST_F(UrealpTest, ComparisonsAcrossForms) {
  // Ascending values in every stored form.
  const Ureal ascending[] = {
      Urealp::Ureal_M_10_36(), Real(-1, 1, 0),       Real(-1, 3, 0),    Urealp::Ureal_0(),
      Urealp::Ureal_2_M_128(), Urealp::Ureal_2_M_80(), Urealp::Ureal_Tenth(), Real(1, 3, 0),
      Urealp::Ureal_Half(),    Urealp::Ureal_1(),    Urealp::Ureal_2(), Urealp::Ureal_10(),
      Urealp::Ureal_100(),     Urealp::Ureal_2_80(), Urealp::Ureal_10_36(), Urealp::Ureal_2_128(),
  };
  constexpr size_t count = std::size(ascending);
  for (size_t i = 0; i < count; i++) {
    for (size_t j = 0; j < count; j++) {
      SCOPED_TRACE(std::to_string(i) + " vs " + std::to_string(j));
      EXPECT_EQ(Urealp::Less(ascending[i], ascending[j]), i < j);
      EXPECT_EQ(Urealp::Equal(ascending[i], ascending[j]), i == j);
      EXPECT_EQ(Urealp::Greater_Equal(ascending[i], ascending[j]), i >= j);
    }
  }
  // Equal values in different forms, and the two zeros, compare equal.
  EXPECT_TRUE(Urealp::Equal(Urealp::Ureal_Half(), Real(5, 1, 10)));
  EXPECT_TRUE(Urealp::Equal(Urealp::Ureal_100(), Real(200, 2, 0)));
  EXPECT_TRUE(Urealp::Equal(Urealp::Ureal_M_0(), Urealp::Ureal_0()));
  EXPECT_TRUE(Urealp::Equal(Urealp::Ureal_2_128(), Urealp::Power(Urealp::Ureal_2(), U(128))));
  EXPECT_TRUE(Urealp::Not_Equal(Urealp::No_Ureal, Urealp::Ureal_0()));
  // Real(-5, 1, 10) and Real(-1, 1, 2) are both -0.5, so neither is less. -3 x 2 ** -2 = -0.75 is
  // below -1 x 2 ** -3 = -0.125.
  EXPECT_FALSE(Urealp::Less(Real(-5, 1, 10), Real(-1, 1, 2)));
  EXPECT_TRUE(Urealp::Less(Real(-3, 2, 2), Real(-1, 3, 2)));
  EXPECT_EQ(Urealp::Maximum(Urealp::Ureal_1(), Urealp::Ureal_Tenth()), Urealp::Ureal_1());
  EXPECT_EQ(Urealp::Minimum(Urealp::Ureal_1(), Urealp::Ureal_Tenth()), Urealp::Ureal_Tenth());
}

// Traced case: 5/2 truncates to 2, rounds half away from zero to 3, and has ceiling 3. -5/2 gives
// -2, -3 and -2. (-123, 1, 10) is -12.3, and (1, 1, 2) is 0.5, which rounds up to 1.
TEST_F(UrealpTest, ConversionsToIntegersRoundAsSpecified) {
  struct Case {
    Ureal real;
    std::string_view truncated, rounded, ceiling;
  };
  const Case cases[] = {
      {Real(5, 2, 0), "2", "3", "3"},       {Real(5, 2, 0, true), "-2", "-3", "-2"},
      {Real(7, 3, 0), "2", "2", "3"},       {Real(-123, 1, 10), "-12", "-12", "-12"},
      {Real(1, 1, 2), "0", "1", "1"},       {Real(3, -2, 10), "300", "300", "300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Form_Of(c.real));
    EXPECT_EQ(Decimal(Urealp::Truncated(c.real)), c.truncated);
    EXPECT_EQ(Decimal(Urealp::Rounded(c.real)), c.rounded);
    EXPECT_EQ(Decimal(Urealp::Ceiling(c.real)), c.ceiling);
  }
  EXPECT_TRUE(Urealp::Is_Integer_Ratio(U(12), U(4)));
  EXPECT_FALSE(Urealp::Is_Integer_Ratio(U(12), U(5)));
}

// 10 ** -36 gives 36, and 2 ** -128 and 2 ** 128 give 39 and -39. Ureal_1 is rejected with an
// internal error.
TEST_F(UrealpTest, DecimalExponents) {
  EXPECT_EQ(Urealp::Equivalent_Decimal_Exponent(Real(1, 36, 10)), 36);
  EXPECT_EQ(Urealp::Equivalent_Decimal_Exponent(Urealp::Ureal_2_M_128()), 39);
  EXPECT_EQ(Urealp::Equivalent_Decimal_Exponent(Urealp::Ureal_2_128()), -39);
  EXPECT_EQ(Internal_Error_Of([] { Urealp::Equivalent_Decimal_Exponent(Urealp::Ureal_1()); }),
            "urealp:252");
  EXPECT_EQ(Urealp::Decimal_Exponent_High(Urealp::Ureal_0()), 0);
  EXPECT_EQ(Urealp::Decimal_Exponent_High(Urealp::Ureal_10_36()), 5 + 36 + 1);
  EXPECT_EQ(Urealp::Decimal_Exponent_Low(Urealp::Ureal_10_36()), 1 + 36 - 1);
  EXPECT_EQ(Urealp::Decimal_Exponent_High(Real(1, 3, 0)), 5 - 1);
  EXPECT_EQ(Urealp::Decimal_Exponent_Low(Real(1, 3, 0)), 1 - 5 - 1);
}

// The base-10 forms place the decimal point by Den: 123 with Den 1 prints "12.3E0", and with Den 0
// prints "12.3E1". A ratio prints as a parenthesised quotient, and a negative value is wrapped in
// "(-...)".
TEST_F(UrealpTest, PrintedForms) {
  struct Case {
    Ureal real;
    std::string_view text;
  };
  const Case cases[] = {
      {Real(123, 1, 10), "12.3E0"},  {Real(123, 0, 10), "12.3E1"},   {Real(3, 4, 0), "(3.0/4.0)"},
      {Real(1, 3, 2), "2#1.0#E-3"},  {Real(7, 1, 0), "7.0"},         {Real(3, 2, 2), "(3.0*2**(-2))"},
      {Real(3, -2, 2), "(3.0*2**2)"}, {Real(5, 2, 0, true), "(-(5.0/2.0))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Print_Of(c.real), std::string(c.text) + "\n");
  }
}

// After Release, Mark returns to the saved value and the next entry takes the released handle. Its
// ratio is 3/1 and not the stale 1/2, so the normalisation cache is cleared along with the table.
TEST_F(UrealpTest, ReleaseForgetsEntriesAndTheirNormalisation) {
  int32_t mark = Urealp::Mark();
  Ureal temporary = Real(2, 4, 0);
  EXPECT_EQ(Ratio_Of(temporary), "1/2");
  Urealp::Release(mark);
  EXPECT_EQ(Urealp::Mark(), mark);
  Ureal reused = Real(9, 3, 0);
  EXPECT_EQ(reused, temporary);
  EXPECT_EQ(Ratio_Of(reused), "3/1");
}

}  // namespace
