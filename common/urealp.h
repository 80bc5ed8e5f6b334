// Universal reals: exact rational numbers of unlimited size behind 32-bit
// handles, each a ratio of universal integers or a numerator times a power
// of a small base.
#pragma once

#include <cstdint>

#include "uintp.h"

namespace Urealp {

using Ureal = int32_t;

inline constexpr Ureal No_Ureal = 500000000;
inline constexpr Ureal First_Ureal = 500000001;

// With Rbase 0 the value is Num / Den; otherwise Num x Rbase ** (-Den).
// Negated when Negative is set; a zero may be negative.
struct Ureal_Entry {
  Uintp::Uint Num = Uintp::Uint_0;
  Uintp::Uint Den = Uintp::Uint_1;
  int32_t Rbase = 0;
  bool Negative = false;
};

// Start-up, in this order: Start_Up (empties the table), Set_Up (makes the
// fourteen constants).
void Start_Up();
void Set_Up();

// The fourteen constants.
Ureal Ureal_0();
Ureal Ureal_M_0();
Ureal Ureal_Half();
Ureal Ureal_Tenth();
Ureal Ureal_1();
Ureal Ureal_2();
Ureal Ureal_10();
Ureal Ureal_10_36();
Ureal Ureal_M_10_36();
Ureal Ureal_100();
Ureal Ureal_2_128();
Ureal Ureal_2_M_128();
Ureal Ureal_2_80();
Ureal Ureal_2_M_80();

// Making values.
Ureal From_Parts(Uintp::Uint num, Uintp::Uint den, int32_t rbase, bool negative);
Ureal Store(const Ureal_Entry& entry);  // a negative Num sets Negative
Ureal Of_Uint(Uintp::Uint u);

// Accessors.
Uintp::Uint Numerator(Ureal real);
Uintp::Uint Denominator(Ureal real);
int32_t Base_Of(Ureal real);
bool Is_Negative(Ureal real);
bool Is_Zero(Ureal real);
bool Is_Positive(Ureal real);
Uintp::Uint Normalized_Numerator(Ureal real);
Uintp::Uint Normalized_Denominator(Ureal real);

// Arithmetic; every result is a new entry.
Ureal Sum(Ureal left, Ureal right);
Ureal Sum_Uint_Left(Uintp::Uint left, Ureal right);
Ureal Sum_Uint(Ureal left, Uintp::Uint right);
Ureal Difference(Ureal left, Ureal right);
Ureal Difference_Uint_Left(Uintp::Uint left, Ureal right);
Ureal Difference_Uint(Ureal left, Uintp::Uint right);
Ureal Product(Ureal left, Ureal right);
Ureal Product_Uint_Left(Uintp::Uint left, Ureal right);
Ureal Product_Uint(Ureal left, Uintp::Uint right);
Ureal Quotient(Ureal left, Ureal right);
Ureal Quotient_Uint_Left(Uintp::Uint left, Ureal right);
Ureal Quotient_Uint(Ureal left, Uintp::Uint right);
Ureal Power(Ureal real, Uintp::Uint exponent);
Ureal Negated(Ureal real);
Ureal Absolute(Ureal real);

// Comparisons of values; Same compares handles.
bool Less(Ureal left, Ureal right);
bool Less_Equal(Ureal left, Ureal right);
bool Greater(Ureal left, Ureal right);
bool Greater_Equal(Ureal left, Ureal right);
bool Equal(Ureal left, Ureal right);
bool Not_Equal(Ureal left, Ureal right);
Ureal Maximum(Ureal left, Ureal right);
Ureal Minimum(Ureal left, Ureal right);
bool Same(Ureal left, Ureal right);

// Conversions to universal integers.
Uintp::Uint Truncated(Ureal real);  // toward zero
Uintp::Uint Rounded(Ureal real);    // to nearest, halves away from zero
Uintp::Uint Ceiling(Ureal real);

int32_t Decimal_Exponent_High(Ureal real);
int32_t Decimal_Exponent_Low(Ureal real);
int32_t Equivalent_Decimal_Exponent(Ureal real);
// Whether a / b x b = a, so a divides evenly by b.
bool Is_Integer_Ratio(Uintp::Uint a, Uintp::Uint b);

int32_t Mark();
void Release(int32_t mark);

// Debug writers through the console.
void Print(Ureal real);
void Print_Line(Ureal real);

// --- Tree files ---------------------------------------------------------------

// The table and ten of the constants; the load empties the normalisation
// cache.
void Save_To_Tree();
void Load_From_Tree();

}  // namespace Urealp
