// Universal reals: the table of entries, exact arithmetic and comparison.
#include "urealp.h"


#include "console.h"
#include "table.h"
#include "tree_io.h"
#include "types.h"

namespace Urealp {

namespace {

using Uintp::Uint;

// Ureal handles are indices into this table from First_Ureal upward. Store appends one entry and
// returns its index, and entries are only read after that, until Release, Start_Up or
// Load_From_Tree change the table.
constinit Table<Ureal_Entry> Ureals{"Ureals", "urealp:60", First_Ureal, 200, 100};

// Each constant is No_Ureal until Set_Up stores it or Load_From_Tree reads its handle back.
Ureal Constant_0 = No_Ureal;
Ureal Constant_M_0 = No_Ureal;
Ureal Constant_Half = No_Ureal;
Ureal Constant_Tenth = No_Ureal;
Ureal Constant_1 = No_Ureal;
Ureal Constant_2 = No_Ureal;
Ureal Constant_10 = No_Ureal;
Ureal Constant_10_36 = No_Ureal;
Ureal Constant_M_10_36 = No_Ureal;
Ureal Constant_100 = No_Ureal;
Ureal Constant_2_128 = No_Ureal;
Ureal Constant_2_M_128 = No_Ureal;
Ureal Constant_2_80 = No_Ureal;
Ureal Constant_2_M_80 = No_Ureal;

// The last handle normalised and its normalised entry.
Ureal Normalized_Handle = No_Ureal;
// Valid only while Normalized_Handle names an entry still in the table. Start_Up, Release and
// Load_From_Tree clear the handle, so a reused index cannot return an old ratio.
Ureal_Entry Normalized_Entry;

// Base-10 logarithms of the bases 2 .. 16.
constexpr double Logs_Of_Bases[] = {
    0.301029995663981, 0.477121254719662, 0.602059991327962, 0.698970004336019,
    0.778151250383644, 0.845098040014257, 0.903089986991944, 0.954242509439325,
    1.000000000000000, 1.041392685158225, 1.079181246047625, 1.113943352306837,
    1.146128035678238, 1.176091259055681, 1.204119982655925,
};

// Returns a copy, so the entry stays usable when a later Store grows the table.
Ureal_Entry Entry_Of(Ureal real) { return Ureals[real]; }

// Entries hold a non-negative magnitude in Num and the sign in Negative, and signed arithmetic
// needs the two recombined.
Uint Signed_Num(const Ureal_Entry& e) { return e.Negative ? Uintp::Negated(e.Num) : e.Num; }

// Only Num decides zero, so a zero counts whatever its base or sign flag.
bool Is_Zero_Entry(const Ureal_Entry& e) { return Uintp::Equal(e.Num, Uintp::Uint_0); }

// The value as a reduced ratio (Rbase 0), the sign kept.
Ureal_Entry Normalize(const Ureal_Entry& e) {
  // Powers and Gcd leave temporaries behind; the mark lets all of them go except the final
  // numerator and denominator.
  Uintp::Save_Mark mark = Uintp::Mark();
  Uint j = e.Num;
  Uint k = e.Den;
  // In base form the value is Num / Rbase ** Den, and a negative Den moves Rbase ** -Den into the
  // numerator. Num 1, Den -1, Rbase 2 gives 2 / 1, and Den 1 gives 1 / 2.
  if (e.Rbase != 0) {
    if (Uintp::Less(e.Den, Uintp::Uint_0)) {
      j = Uintp::Product(e.Num, Uintp::Power_Int_Left(e.Rbase, Uintp::Negated(e.Den)));
      k = Uintp::Uint_1;
    } else {
      k = Uintp::Power_Int_Left(e.Rbase, e.Den);
    }
  }
  // Gcd is given the larger operand first. A zero numerator gives Gcd(k, 0) = k, so zero comes out
  // as 0 / 1, and 6 / 4 gives a divisor of 2 and the result 3 / 2.
  Uint divisor = Uintp::Gcd(Uintp::Maximum(j, k), Uintp::Minimum(j, k));
  j = Uintp::Quotient(j, divisor);
  k = Uintp::Quotient(k, divisor);
  Uintp::Release_Keeping_Two(mark, j, k);
  return Ureal_Entry{j, k, 0, e.Negative};
}

// A one-entry cache keyed by handle, so normalising the same handle twice in a row, as
// Normalized_Numerator and then Normalized_Denominator do, does the work once. It relies on a
// stored entry never changing under its handle.
Ureal_Entry Normalized(Ureal real) {
  if (real != Normalized_Handle) {
    Normalized_Entry = Normalize(Entry_Of(real));
    Normalized_Handle = real;
  }
  return Normalized_Entry;
}

// A ratio made from a signed numerator and a positive denominator.
Ureal Store_Ratio(Uint num, Uint den, bool zero_negative) {
  if (Uintp::Equal(num, Uintp::Uint_0)) return Store(Ureal_Entry{Uintp::Uint_0, Uintp::Uint_1, 0, zero_negative});
  bool negative = Uintp::Less(num, Uintp::Uint_0);
  return Store(Normalize(Ureal_Entry{Uintp::Absolute(num), den, 0, negative}));
}

// A base form read as a ratio: the base raised to the exponent goes to the
// denominator, or to the numerator for a negative exponent.
Ureal_Entry As_Ratio(const Ureal_Entry& e) {
  // Unlike Normalize, this reduces nothing and takes no mark. Num 3, Den 2, Rbase 10 gives 3 /
  // 100, and Den -2 gives 300 / 1.
  if (e.Rbase == 0) return e;
  if (Uintp::Less(e.Den, Uintp::Uint_0)) {
    return Ureal_Entry{Uintp::Product(e.Num, Uintp::Power_Int_Left(e.Rbase, Uintp::Negated(e.Den))),
                       Uintp::Uint_1, 0, e.Negative};
  }
  return Ureal_Entry{e.Num, Uintp::Power_Int_Left(e.Rbase, e.Den), 0, e.Negative};
}

// The nearest whole number, halves away from zero, without the maths
// library: linking it would make every start of vdxcmd load one more shared
// library. The fraction is exact, since x less its whole part needs no
// rounding.
int64_t Rounded(double x) {
  // The cast truncates toward zero, so whole and fraction share the sign of x and the fraction
  // lies strictly between -1 and 1. 2.5 gives 2 and 0.5, hence 3; -2.5 gives -2 and -0.5, hence
  // -3.
  const int64_t whole = int64_t(x);
  const double fraction = x - double(whole);
  if (fraction >= 0.5) return whole + 1;
  if (fraction <= -0.5) return whole - 1;
  return whole;
}

int32_t Equivalent_Exponent(const Ureal_Entry& e) {
  // Logs_Of_Bases covers bases 2 to 16 only and is indexed by base - 2; any other base raises an
  // internal error.
  if (e.Rbase < 2 || e.Rbase > 16) Types::Raise_Internal_Error("urealp:252");
  // Rbase ** Den is about 10 to the power Den * log10(Rbase). For base 2 and Den 10 that is
  // 3.0103, rounded to 3. Den goes through To_Integer, so it must fit an int.
  double exponent = Uintp::To_Integer(e.Den) * Logs_Of_Bases[e.Rbase - 2];
  return int32_t(Rounded(exponent));
}

// An upper estimate of the value's decimal exponent. It takes the most decimal digits Num can
// have, less the fewest Den can have, or less the exponent equivalent to Rbase ** Den in base
// form. Zero answers 0.
int32_t Exponent_High(const Ureal_Entry& e) {
  if (Is_Zero_Entry(e)) return 0;
  if (e.Rbase != 0) return Uintp::Decimal_Digits_High(e.Num) - Equivalent_Exponent(e) + 1;
  return Uintp::Decimal_Digits_High(e.Num) - Uintp::Decimal_Digits_Low(e.Den);
}

// The lower estimate matching Exponent_High: the fewest digits of Num less the most digits of Den,
// or less the equivalent exponent, with one more taken off.
int32_t Exponent_Low(const Ureal_Entry& e) {
  if (Is_Zero_Entry(e)) return 0;
  if (e.Rbase != 0) return Uintp::Decimal_Digits_Low(e.Num) - Equivalent_Exponent(e) - 1;
  return Uintp::Decimal_Digits_Low(e.Num) - Uintp::Decimal_Digits_High(e.Den) - 1;
}

// True only when the two estimated ranges cannot overlap, which means the magnitudes surely
// differ; overlapping ranges decide nothing.
bool Ranges_Apart(const Ureal_Entry& l, const Ureal_Entry& r) {
  return Exponent_High(l) < Exponent_Low(r) || Exponent_Low(l) > Exponent_High(r);
}

// Whether |l| < |r| for two values of the same sign, by cross products.
bool Magnitude_Less(Ureal_Entry l, Ureal_Entry r) {
  // With a shared base, the smaller exponent is taken from both, so Normalize raises the base to
  // smaller powers: exponents 100 and 103 become 0 and 3.
  if (l.Rbase != 0 && l.Rbase == r.Rbase) {
    Uint smaller = Uintp::Minimum(l.Den, r.Den);
    l.Den = Uintp::Difference(l.Den, smaller);
    r.Den = Uintp::Difference(r.Den, smaller);
  }
  l = Normalize(l);
  r = Normalize(r);
  // Both denominators are positive after Normalize, so comparing l.Num * r.Den with r.Num * l.Den
  // orders the magnitudes without dividing.
  return Uintp::Less(Uintp::Product(l.Num, r.Den), Uintp::Product(r.Num, l.Den));
}

void Print_Uint(Uint u, Uintp::Image_Format format = Uintp::Image_Format::AUTO) {
  Uintp::Print(u, format);
}

}  // namespace

// Empties the table and the normalisation cache. Set_Up then stores the constants into the emptied
// table.
void Start_Up() {
  Ureals.Reset();
  Normalized_Handle = No_Ureal;
}

void Set_Up() {
  // Each constant is stored in the given layout without normalising, so base forms stay base
  // forms.
  auto make = [](int32_t num, int32_t den, int32_t rbase, bool negative) {
    return Store(Ureal_Entry{Uintp::Of_Integer(num), Uintp::Of_Integer(den), rbase, negative});
  };
  Constant_0 = make(0, 1, 0, false);
  Constant_M_0 = make(0, 1, 0, true);
  // Base form means Num / Rbase ** Den. Den 1 gives a reciprocal such as 1/2 or 1/10, a negative
  // Den gives a power such as 10**36 or 2**128, and Den 128 gives 2**-128.
  Constant_Half = make(1, 1, 2, false);
  Constant_Tenth = make(1, 1, 10, false);
  Constant_1 = make(1, 1, 0, false);
  Constant_2 = make(1, -1, 2, false);
  Constant_10 = make(1, -1, 10, false);
  Constant_10_36 = make(1, -36, 10, false);
  Constant_M_10_36 = make(1, -36, 10, true);
  Constant_100 = make(1, -2, 10, false);
  Constant_2_128 = make(1, -128, 2, false);
  Constant_2_M_128 = make(1, 128, 2, false);
  Constant_2_80 = make(1, -80, 2, false);
  Constant_2_M_80 = make(1, 80, 2, false);
}

// These return the handles left by Set_Up or Load_From_Tree; before either has run they return
// No_Ureal.
Ureal Ureal_0() { return Constant_0; }
Ureal Ureal_M_0() { return Constant_M_0; }
Ureal Ureal_Half() { return Constant_Half; }
Ureal Ureal_Tenth() { return Constant_Tenth; }
Ureal Ureal_1() { return Constant_1; }
Ureal Ureal_2() { return Constant_2; }
Ureal Ureal_10() { return Constant_10; }
Ureal Ureal_10_36() { return Constant_10_36; }
Ureal Ureal_M_10_36() { return Constant_M_10_36; }
Ureal Ureal_100() { return Constant_100; }
Ureal Ureal_2_128() { return Constant_2_128; }
Ureal Ureal_2_M_128() { return Constant_2_M_128; }
Ureal Ureal_2_80() { return Constant_2_80; }
Ureal Ureal_2_M_80() { return Constant_2_M_80; }

// Stores the parts as given, with no reduction.
Ureal From_Parts(Uint num, Uint den, int32_t rbase, bool negative) {
  return Store(Ureal_Entry{num, den, rbase, negative});
}

Ureal Store(const Ureal_Entry& entry) {
  Ureal_Entry stored = entry;
  // A negative Num sets the flag rather than toggling it, so Num -3 is stored as 3 and negative
  // whether Negative was false or true. A stored Num is therefore never negative.
  if (Uintp::Less(stored.Num, Uintp::Uint_0)) {
    stored.Num = Uintp::Absolute(stored.Num);
    stored.Negative = true;
  }
  Ureals.Add_Item(stored);
  return Ureals.Last();
}

// An integer is stored as the ratio u / 1, and Store takes care of its sign.
Ureal Of_Uint(Uint u) { return Store(Ureal_Entry{u, Uintp::Uint_1, 0, false}); }

Uint Numerator(Ureal real) { return Ureals[real].Num; }
Uint Denominator(Ureal real) { return Ureals[real].Den; }
int32_t Base_Of(Ureal real) { return Ureals[real].Rbase; }
bool Is_Negative(Ureal real) { return Ureals[real].Negative; }
bool Is_Zero(Ureal real) { return Is_Zero_Entry(Ureals[real]); }
bool Is_Positive(Ureal real) { return !Is_Negative(real) && !Is_Zero(real); }
// Both read the one cached normalisation, so asking for the numerator and then the denominator of
// one handle reduces once.
Uint Normalized_Numerator(Ureal real) { return Normalized(real).Num; }
Uint Normalized_Denominator(Ureal real) { return Normalized(real).Den; }

Ureal Sum(Ureal left, Ureal right) {
  Ureal_Entry l = Entry_Of(left);
  Ureal_Entry r = Entry_Of(right);
  // 3 / 10**1 plus 5 / 10**2 scales the left numerator to 30 over 10**2, and the sum is 35 /
  // 10**2, still in base 10.
  if (l.Rbase != 0 && l.Rbase == r.Rbase) {
    // Scale the operand of the smaller exponent field to the larger one.
    Uint ln = Signed_Num(l);
    Uint rn = Signed_Num(r);
    Uint den = l.Den;
    if (Uintp::Less(l.Den, r.Den)) {
      ln = Uintp::Product(ln, Uintp::Power_Int_Left(l.Rbase, Uintp::Difference(r.Den, l.Den)));
      den = r.Den;
    } else if (Uintp::Less(r.Den, l.Den)) {
      rn = Uintp::Product(rn, Uintp::Power_Int_Left(l.Rbase, Uintp::Difference(l.Den, r.Den)));
    }
    Uint sum = Uintp::Sum(ln, rn);
    // A zero sum is stored as 0 / 1 carrying the left operand's sign flag.
    if (Uintp::Equal(sum, Uintp::Uint_0)) return Store(Ureal_Entry{Uintp::Uint_0, Uintp::Uint_1, 0, l.Negative});
    // The sum may be negative, and Store folds its sign into the flag.
    return Store(Ureal_Entry{sum, den, l.Rbase, false});
  }
  // Any other pair is reduced to ratios and cross-multiplied: 1/2 plus 1/3 is (3 + 2) / 6, and
  // Store_Ratio reduces the result again.
  l = Normalize(l);
  r = Normalize(r);
  Uint num = Uintp::Sum(Uintp::Product(Signed_Num(l), r.Den), Uintp::Product(Signed_Num(r), l.Den));
  return Store_Ratio(num, Uintp::Product(l.Den, r.Den), l.Negative);
}

// Negated stores a new entry for the flipped right operand before Sum stores its own.
Ureal Difference(Ureal left, Ureal right) { return Sum(left, Negated(right)); }

Ureal Product(Ureal left, Ureal right) {
  Ureal_Entry l = Entry_Of(left);
  Ureal_Entry r = Entry_Of(right);
  // A product is negative when exactly one flag is set; the magnitudes multiply separately.
  bool negative = l.Negative != r.Negative;
  Uint num = Uintp::Product(l.Num, r.Num);
  // In the same base the Rbase ** Den factors multiply, so the exponents add.
  if (l.Rbase != 0 && l.Rbase == r.Rbase) {
    return Store(Ureal_Entry{num, Uintp::Sum(l.Den, r.Den), l.Rbase, negative});
  }
  // With one operand in base form, the result stays in that form when the ratio's denominator
  // divides the numerator product: 3 / 10**2 times 4 / 2 gives 12, which 2 divides, so the result
  // is 6 / 10**2.
  if ((l.Rbase == 0) != (r.Rbase == 0)) {
    const Ureal_Entry& based = l.Rbase != 0 ? l : r;
    const Ureal_Entry& ratio = l.Rbase != 0 ? r : l;
    if (Uintp::Equal(Uintp::Remainder(num, ratio.Den), Uintp::Uint_0)) {
      return Store(Ureal_Entry{Uintp::Quotient(num, ratio.Den), based.Den, based.Rbase, negative});
    }
    // Otherwise the base form is read as a ratio, and the two ratios are multiplied and reduced.
    Ureal_Entry as_ratio = As_Ratio(based);
    return Store(Normalize(Ureal_Entry{Uintp::Product(as_ratio.Num, ratio.Num),
                                       Uintp::Product(as_ratio.Den, ratio.Den), 0, negative}));
  }
  // Two ratios, or two different bases, end as one reduced ratio.
  l = Normalize(l);
  r = Normalize(r);
  return Store(Normalize(
      Ureal_Entry{Uintp::Product(l.Num, r.Num), Uintp::Product(l.Den, r.Den), 0, negative}));
}

Ureal Quotient(Ureal left, Ureal right) {
  Ureal_Entry l = Entry_Of(left);
  Ureal_Entry r = Entry_Of(right);
  // A zero divisor raises before any work is done.
  if (Is_Zero_Entry(r)) Types::Raise_Internal_Error("urealp:645");
  bool negative = l.Negative != r.Negative;
  // Exact division of the numerators keeps the left operand's base. 6 / 10**3 divided by 2 / 10**1
  // gives 3 / 10**(3 - 1), and 6 / 10**3 divided by 2 / 5 gives 3 * 5 / 10**3.
  if (l.Rbase != 0 && Uintp::Equal(Uintp::Remainder(l.Num, r.Num), Uintp::Uint_0)) {
    if (r.Rbase == l.Rbase) {
      return Store(Ureal_Entry{Uintp::Quotient(l.Num, r.Num), Uintp::Difference(l.Den, r.Den), l.Rbase,
                               negative});
    }
    if (r.Rbase == 0) {
      return Store(Ureal_Entry{Uintp::Product(Uintp::Quotient(l.Num, r.Num), r.Den), l.Den, l.Rbase,
                               negative});
    }
  }
  // Every other case becomes left numerator times right denominator over left denominator times
  // right numerator, reduced.
  l = Normalize(l);
  r = Normalize(r);
  return Store(Normalize(
      Ureal_Entry{Uintp::Product(l.Num, r.Den), Uintp::Product(l.Den, r.Num), 0, negative}));
}

// An exact small integer from 2 to 16 raised to n keeps the base form. A
// negative power takes the reciprocal of the reduced ratio, so a base-form
// operand is first read as its value; zero to a negative power is refused.
Ureal Power(Ureal real, Uint exponent) {
  Ureal_Entry x = Entry_Of(real);
  // Remainder keeps the dividend's sign, so a negative odd exponent leaves -1, which is still
  // non-zero and still counts as odd.
  bool odd = !Uintp::Equal(Uintp::Remainder(exponent, Uintp::Uint_2), Uintp::Uint_0);
  // The result is negative only for a negative base and an odd exponent; the operand's own flag is
  // then cleared.
  bool negative = x.Negative && odd;
  x.Negative = false;
  Ureal_Entry value = Normalize(x);
  // 3 to the 4 becomes Num 1, Den -4, Rbase 3. Exponent 0 gives Den 0, that is 1.
  if (Uintp::Equal(value.Den, Uintp::Uint_1) && Uintp::Greater_Equal_Int(value.Num, 2) &&
      Uintp::Less_Equal_Int(value.Num, 16)) {
    return Store(Ureal_Entry{Uintp::Uint_1, Uintp::Negated(exponent), Uintp::To_Integer(value.Num), negative});
  }
  if (Uintp::Less(exponent, Uintp::Uint_0)) {
    // Zero reaches this point, since its reduced form is 0 / 1 and not a whole value from 2 to 16.
    if (Is_Zero_Entry(x)) Types::Raise_Internal_Error("urealp:818");
    // value ** -m is value.Den ** m over value.Num ** m, so (2/3) ** -2 gives 9 / 4.
    Uint magnitude = Uintp::Negated(exponent);
    return Store(Normalize(Ureal_Entry{Uintp::Power(value.Den, magnitude),
                                       Uintp::Power(value.Num, magnitude), 0, negative}));
  }
  // For a non-negative n, (Num / Rbase ** Den) ** n is Num ** n / Rbase ** (Den * n), so the base
  // form is kept.
  if (x.Rbase != 0) {
    return Store(Ureal_Entry{Uintp::Power(x.Num, exponent), Uintp::Product(x.Den, exponent), x.Rbase, negative});
  }
  // Numerator and denominator are raised as stored, without reducing.
  return Store(Ureal_Entry{Uintp::Power(x.Num, exponent), Uintp::Power(x.Den, exponent), 0, negative});
}

// The stored entry is left as it was; a new entry with the flag changed is stored and returned,
// here and in Absolute.
Ureal Negated(Ureal real) {
  Ureal_Entry e = Entry_Of(real);
  e.Negative = !e.Negative;
  return Store(e);
}

Ureal Absolute(Ureal real) {
  Ureal_Entry e = Entry_Of(real);
  e.Negative = false;
  return Store(e);
}

// Each mixed form stores the integer as a ratio entry first, which adds one table entry before the
// operation adds its own.
Ureal Sum_Uint_Left(Uint left, Ureal right) { return Sum(Of_Uint(left), right); }
Ureal Sum_Uint(Ureal left, Uint right) { return Sum(left, Of_Uint(right)); }
Ureal Difference_Uint_Left(Uint left, Ureal right) { return Difference(Of_Uint(left), right); }
Ureal Difference_Uint(Ureal left, Uint right) { return Difference(left, Of_Uint(right)); }
Ureal Product_Uint_Left(Uint left, Ureal right) { return Product(Of_Uint(left), right); }
Ureal Product_Uint(Ureal left, Uint right) { return Product(left, Of_Uint(right)); }
Ureal Quotient_Uint_Left(Uint left, Ureal right) { return Quotient(Of_Uint(left), right); }
Ureal Quotient_Uint(Ureal left, Uint right) { return Quotient(left, Of_Uint(right)); }

bool Less(Ureal left, Ureal right) {
  // A handle is equal to itself, so it is never less.
  if (left == right) return false;
  Ureal_Entry l = Entry_Of(left);
  Ureal_Entry r = Entry_Of(right);
  // Zeros of either sign are equal. A zero is less only than a non-zero positive value, and a
  // non-zero value is less than zero only when it is negative.
  if (Is_Zero_Entry(l)) return !r.Negative && !Is_Zero_Entry(r);
  if (Is_Zero_Entry(r)) return l.Negative;
  // Both are non-zero with opposite signs, so the negative one is less.
  if (l.Negative != r.Negative) return l.Negative;
  // Same sign: when the estimates show |l| surely below |r|, l is less for positive values and
  // greater for negative ones, and the next line covers the reverse.
  if (Exponent_High(l) < Exponent_Low(r)) return !l.Negative;
  if (Exponent_Low(l) > Exponent_High(r)) return l.Negative;
  // The exact comparison runs only when the estimates overlap, and its temporaries are released
  // before returning.
  Uintp::Save_Mark mark = Uintp::Mark();
  // For negatives the larger magnitude is the smaller value, so the operands are swapped.
  bool less = l.Negative ? Magnitude_Less(r, l) : Magnitude_Less(l, r);
  Uintp::Release(mark);
  return less;
}

// Each of these is built from Less: Less_Equal and Greater_Equal by negation, and Greater by
// swapping the operands.
bool Less_Equal(Ureal left, Ureal right) { return !Less(right, left); }
bool Greater(Ureal left, Ureal right) { return Less(right, left); }
bool Greater_Equal(Ureal left, Ureal right) { return !Less(left, right); }

bool Not_Equal(Ureal left, Ureal right) {
  if (left == right) return false;
  // No_Ureal differs from any other handle, and the line above makes two No_Ureal handles equal.
  if (left == No_Ureal || right == No_Ureal) return true;
  Ureal_Entry l = Entry_Of(left);
  Ureal_Entry r = Entry_Of(right);
  // Separate magnitude ranges prove the values differ without normalising.
  if (Ranges_Apart(l, r)) return true;
  Uintp::Save_Mark mark = Uintp::Mark();
  // Reduced ratios of equal values have equal numerators and denominators, so comparing fields
  // decides. Uintp::Equal compares values, not handles.
  l = Normalize(l);
  r = Normalize(r);
  bool l_zero = Is_Zero_Entry(l);
  bool r_zero = Is_Zero_Entry(r);
  // A negative zero equals zero.
  bool differ = l_zero || r_zero ? l_zero != r_zero
                                 : l.Negative != r.Negative || !Uintp::Equal(l.Num, r.Num) ||
                                       !Uintp::Equal(l.Den, r.Den);
  Uintp::Release(mark);
  return differ;
}

bool Equal(Ureal left, Ureal right) { return !Not_Equal(left, right); }
// On equal values Maximum returns left and Minimum returns right.
Ureal Maximum(Ureal left, Ureal right) { return Less(left, right) ? right : left; }
Ureal Minimum(Ureal left, Ureal right) { return Less(left, right) ? left : right; }
// Compares handles only, so two entries with equal values are not Same.
bool Same(Ureal left, Ureal right) { return left == right; }

Uint Truncated(Ureal real) {
  Ureal_Entry e = Normalize(Entry_Of(real));
  // The magnitude quotient truncates and the sign is applied afterwards, so -7/2 gives -3,
  // rounding toward zero.
  Uint t = Uintp::Quotient(e.Num, e.Den);
  return e.Negative ? Uintp::Negated(t) : t;
}

Uint Rounded(Ureal real) {
  Ureal_Entry e = Normalize(Entry_Of(real));
  // Adding half the denominator before truncating rounds halves away from zero: 5/2 gives (5 + 1)
  // / 2 = 3, 7/4 gives 9 / 4 = 2, and -5/2 gives -3.
  Uint t = Uintp::Quotient(Uintp::Sum(e.Num, Uintp::Quotient_Int(e.Den, 2)), e.Den);
  return e.Negative ? Uintp::Negated(t) : t;
}

Uint Ceiling(Ureal real) {
  Ureal_Entry e = Normalize(Entry_Of(real));
  // For negatives, truncating the magnitude already rounds up. Positives add den - 1 first, so 7/2
  // gives 8 / 2 = 4, while -7/2 gives -3.
  if (e.Negative) return Uintp::Negated(Uintp::Quotient(e.Num, e.Den));
  return Uintp::Quotient(Uintp::Sum(e.Num, Uintp::Difference_Int(e.Den, 1)), e.Den);
}

int32_t Decimal_Exponent_High(Ureal real) { return Exponent_High(Entry_Of(real)); }
int32_t Decimal_Exponent_Low(Ureal real) { return Exponent_Low(Entry_Of(real)); }
int32_t Equivalent_Decimal_Exponent(Ureal real) { return Equivalent_Exponent(Entry_Of(real)); }

bool Is_Integer_Ratio(Uint a, Uint b) {
  // True when b divides a exactly, tested by multiplying the quotient back and comparing it with
  // a.
  return Uintp::Equal(Uintp::Product(Uintp::Quotient(a, b), b), a);
}

// The current last handle; passing it to Release later drops every entry stored after it.
int32_t Mark() { return Ureals.Last(); }

// The cached normalisation goes with its entry, whose handle will be reused.
void Release(int32_t mark) {
  // A mark at or above the current top leaves nothing to drop.
  if (mark >= Ureals.Last()) return;
  Ureals.Set_Top(mark);
  if (Normalized_Handle > mark) Normalized_Handle = No_Ureal;
}

void Print(Ureal real) {
  // A negative value is wrapped in (- and ), and the mark releases the Uint temporaries made for
  // the printed parts.
  Ureal_Entry e = Entry_Of(real);
  Uintp::Save_Mark mark = Uintp::Mark();
  if (e.Negative) Console::Put_Text("(-");
  // Num 25 with Den 3 is 25 / 10**3 = 0.025. It prints as 2.5E-2: Num / 10 and Num mod 10 on
  // either side of the point, then 1 - Den.
  if (e.Rbase == 10) {
    Print_Uint(Uintp::Quotient_Int(e.Num, 10));
    Console::Put_Char('.');
    Print_Uint(Uintp::Remainder_Int(e.Num, 10));
    Console::Put_Char('E');
    Print_Uint(Uintp::Difference_Int_Left(1, e.Den));
  } else if (e.Rbase != 0 && Uintp::Equal(e.Num, Uintp::Uint_1)) {
    Console::Put_Number(e.Rbase);
    Console::Put_Text("#1.0#E");
    Print_Uint(Uintp::Negated(e.Den));
  } else if (e.Rbase != 0) {
    Console::Put_Char('(');
    Print_Uint(e.Num, Uintp::Image_Format::DECIMAL);
    Console::Put_Text(".0*");
    Console::Put_Number(e.Rbase);
    Console::Put_Text("**");
    // The printed exponent is -Den, and a positive Den is printed after a minus in parentheses:
    // Num 3, Den 2, base 2 gives (3.0*2**(-2)).
    if (Uintp::Less_Equal(e.Den, Uintp::Uint_0)) {
      Print_Uint(Uintp::Negated(e.Den));
    } else {
      Console::Put_Text("(-");
      Print_Uint(e.Den);
      Console::Put_Char(')');
    }
    Console::Put_Char(')');
  } else if (Uintp::Equal(e.Den, Uintp::Uint_1)) {
    Print_Uint(e.Num, Uintp::Image_Format::DECIMAL);
    Console::Put_Text(".0");
  } else {
    Console::Put_Char('(');
    Print_Uint(e.Num, Uintp::Image_Format::DECIMAL);
    Console::Put_Text(".0/");
    Print_Uint(e.Den, Uintp::Image_Format::DECIMAL);
    Console::Put_Text(".0)");
  }
  if (e.Negative) Console::Put_Char(')');
  Uintp::Release(mark);
}

void Print_Line(Ureal real) {
  Print(real);
  Console::End_Line();
}

// --- Tree files ---------------------------------------------------------------

namespace {

// The constants a tree file holds, in the order it holds them.
Ureal* const Tree_Constants[] = {
    &Constant_0, &Constant_M_0, &Constant_Tenth, &Constant_Half, &Constant_1,
    &Constant_2, &Constant_10,  &Constant_100,   &Constant_2_128, &Constant_2_M_128,
};

}  // namespace

// Writes the table, then the handles of the ten constants in Tree_Constants order, which
// Load_From_Tree reads back in the same order. The four constants not listed there are neither
// written nor read.
void Save_To_Tree() {
  Ureals.Save_To_Tree();
  for (Ureal* constant : Tree_Constants) Tree_IO::Put_Integer(*constant);
}

void Load_From_Tree() {
  // The cached normalisation refers to handles in the table about to be replaced, so it is dropped
  // first.
  Normalized_Handle = No_Ureal;
  Ureals.Load_From_Tree();
  for (Ureal* constant : Tree_Constants) *constant = Tree_IO::Get_Integer();
}

}  // namespace Urealp
