// Universal integers: integers of unlimited size behind 32-bit handles. Small
// values live in the handle itself; larger ones are digit vectors in base
// 32768, most significant first, the sign carried by the first digit.
#pragma once

#include <cstdint>

namespace Uintp {

using Uint = int32_t;

inline constexpr Uint No_Uint = 600000000;

// A direct handle holds the value v as Uint_Direct_Bias + v, for v from
// Min_Direct to Max_Direct; stored values count from Uint_Low_Bound.
inline constexpr Uint Uint_Direct_Bias = 600032768;
inline constexpr int32_t Base = 32768;
inline constexpr int32_t Min_Direct = -(Base - 1);
inline constexpr int32_t Max_Direct = (Base - 1) * (Base - 1);
inline constexpr Uint Uint_Direct_Last = Uint_Direct_Bias + Max_Direct;
inline constexpr Uint Uint_Low_Bound = 2000000000;

inline constexpr Uint Uint_Minus_1 = Uint_Direct_Bias - 1;
inline constexpr Uint Uint_0 = Uint_Direct_Bias + 0;
inline constexpr Uint Uint_1 = Uint_Direct_Bias + 1;
inline constexpr Uint Uint_2 = Uint_Direct_Bias + 2;
inline constexpr Uint Uint_10 = Uint_Direct_Bias + 10;
inline constexpr Uint Uint_16 = Uint_Direct_Bias + 16;
inline constexpr Uint Uint_64 = Uint_Direct_Bias + 64;

struct Uint_Entry {
  int32_t Length = 0;  // number of digits
  int32_t Loc = 0;     // index in the digit table of the first digit
};

// The tops of both tables, taken by Mark and given back to Release.
struct Save_Mark {
  int32_t Save_Uint = 0;
  int32_t Save_Udigit = 0;
};

enum class Image_Format : uint8_t { HEX, DECIMAL, AUTO };

// The values -2**31 and 2**31 - 1, made by Set_Up. Before that Int_First
// holds the handle of 0, the sign that the unit is not set up.
extern Uint Int_First;
extern Uint Int_Last;

// Filled by Image_To_Buffer, positions 1 .. Image_Length; slot 0 unused.
// Room is kept past the 32 characters of an image for the exponent that
// counts dropped digits, however many there are.
inline constexpr int32_t Image_Buffer_Length = 32;
inline constexpr int32_t Image_Buffer_Room = 48;
extern char Image_Buffer[Image_Buffer_Room + 1];
extern int32_t Image_Length;

// Start-up, in this order: Start_Up_Data, Set_Up, Start_Up.
void Start_Up_Data();
void Set_Up();
void Start_Up();

// Conversions and representation.
bool Is_Direct(Uint u);
Uint Of_Integer(int32_t value);
Uint Of_Long_Integer(int64_t value);
int32_t To_Integer(Uint u);
bool Is_In_Int_Range(Uint u);
int32_t Digit_Count(Uint u);
int32_t Bit_Count(Uint u);
int32_t Decimal_Digits_High(Uint u);
int32_t Decimal_Digits_Low(Uint u);
int32_t Least_Digit(Uint u);

// Arithmetic: both operands universal, the right one an integer, the left
// one an integer.
Uint Sum(Uint left, Uint right);
Uint Sum_Int(Uint left, int32_t right);
Uint Sum_Int_Left(int32_t left, Uint right);
Uint Difference(Uint left, Uint right);
Uint Difference_Int(Uint left, int32_t right);
Uint Difference_Int_Left(int32_t left, Uint right);
Uint Product(Uint left, Uint right);
Uint Product_Int_Right(Uint left, int32_t right);
Uint Product_Int_Left(int32_t left, Uint right);
// Truncated toward zero.
Uint Quotient(Uint left, Uint right);
Uint Quotient_Int(Uint left, int32_t right);
Uint Quotient_Int_Left(int32_t left, Uint right);
// Sign of the dividend.
Uint Remainder(Uint left, Uint right);
Uint Remainder_Int(Uint left, int32_t right);
Uint Remainder_Int_Left(int32_t left, Uint right);
// Sign of the divisor.
Uint Modulo(Uint left, Uint right);
Uint Modulo_Int(Uint left, int32_t right);
Uint Modulo_Int_Left(int32_t left, Uint right);
Uint Power(Uint left, Uint right);
Uint Power_Int(Uint left, int32_t right);
Uint Power_Int_Left(int32_t left, Uint right);
Uint Power_Ints(int32_t left, int32_t right);
Uint Maximum(Uint left, Uint right);
Uint Maximum_Int(Uint left, int32_t right);
Uint Maximum_Int_Left(int32_t left, Uint right);
Uint Minimum(Uint left, Uint right);
Uint Minimum_Int(Uint left, int32_t right);
Uint Minimum_Int_Left(int32_t left, Uint right);
Uint Negated(Uint u);
Uint Absolute(Uint u);
// Greatest common divisor; requires u >= v >= 0.
Uint Gcd(Uint u, Uint v);

// Comparisons of values (two stored handles may hold equal values).
bool Equal(Uint left, Uint right);
bool Equal_Int(Uint left, int32_t right);
bool Equal_Int_Left(int32_t left, Uint right);
bool Not_Equal(Uint left, Uint right);
bool Not_Equal_Int(Uint left, int32_t right);
bool Not_Equal_Int_Left(int32_t left, Uint right);
bool Less(Uint left, Uint right);
bool Less_Int(Uint left, int32_t right);
bool Less_Int_Left(int32_t left, Uint right);
bool Less_Equal(Uint left, Uint right);
bool Less_Equal_Int(Uint left, int32_t right);
bool Less_Equal_Int_Left(int32_t left, Uint right);
bool Greater(Uint left, Uint right);
bool Greater_Int(Uint left, int32_t right);
bool Greater_Int_Left(int32_t left, Uint right);
bool Greater_Equal(Uint left, Uint right);
bool Greater_Equal_Int(Uint left, int32_t right);
bool Greater_Equal_Int_Left(int32_t left, Uint right);

// Reclaiming table space: values made after a mark are dropped by Release,
// except cached values, which stay below the release floors.
Save_Mark Mark();
void Release(Save_Mark mark);
Uint Release_Keeping(Save_Mark mark, Uint u);
void Release_Keeping_Two(Save_Mark mark, Uint& u1, Uint& u2);

// Images: decimal, or hexadecimal as 16#...# in groups of four digits;
// AUTO picks hexadecimal for values near a power of 2.
void Image_To_Buffer(Uint u, Image_Format format = Image_Format::AUTO);
void Print(Uint u, Image_Format format = Image_Format::AUTO);
void Print_Decimal_Line(Uint u);
void Print_Hex_Line(Uint u);

// --- Tree files ---------------------------------------------------------------

// Both tables, the range bounds, the power-cache counts, the release floors
// and the cached powers. The load empties the integer cache, whose handles
// belong to the tables it replaces.
void Save_To_Tree();
void Load_From_Tree();

}  // namespace Uintp
