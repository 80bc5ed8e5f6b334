// Universal integers: handles, digit tables and the arithmetic on them.
// Operations take the operands' digits into vectors, compute there, and
// store the result through From_Digits, the one place where values are made.
#include "uintp.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console.h"
#include "table.h"
#include "tree_io.h"
#include "types.h"

namespace Uintp {

// These stay Uint_0 until Set_Up or a load, and Is_In_Int_Range raises while Int_First is still
// Uint_0.
Uint Int_First = Uint_0;
Uint Int_Last = Uint_0;
// The buffer is used from index 1, so index 0 is left unused and one extra slot is allocated.
char Image_Buffer[Image_Buffer_Room + 1];
int32_t Image_Length = 0;

namespace {

// Digits of a magnitude, most significant first, each 0 .. Base - 1.
using Mag = std::vector<int64_t>;

struct Signed_Digits {
  Mag Digits;
  bool Negative = false;
};

// Entries are chained per bucket through Next. Int_Cache numbers its entries from 1, so 0 can mark
// the end of a chain.
struct Cache_Entry {
  int32_t Key = 0;
  Uint Value = No_Uint;
  int32_t Next = 0;  // next entry of the same bucket, 0 at the end
};

constexpr int32_t Cache_Buckets = 1023;
// The power caches keep exponents 0 through 64, so each holds 65 handles.
constexpr int32_t Power_Cache_Last = 64;

// Each Uints entry holds a digit count and Loc, the index in Udigits of the first digit. The
// handle of a stored value is its index in Uints.
constinit Table<Uint_Entry> Uints{"Uints", "uintp:494", Uint_Low_Bound, 5000, 100};
constinit Table<int32_t> Udigits{"Udigits", "uintp:502", 0, 10000, 100};
constinit Table<Cache_Entry> Int_Cache{"Int_Cache", "uintp:int_cache", 1, 100, 100};
// The Int_Cache index of the first entry of each bucket, or 0 for an empty bucket.
int32_t Cache_Heads[Cache_Buckets];

// Slot k holds the handle of the base to the power k, for k up to the matching count.
Uint Power_2_Cache[Power_Cache_Last + 1];
Uint Power_10_Cache[Power_Cache_Last + 1];
int32_t Power_2_Count = 0;
int32_t Power_10_Count = 0;

// Release floors: values stored below them survive every Release.
int32_t Uints_Min = Uint_Low_Bound - 1;
// Stored values at or below these tops are kept by Release. They only rise, through Raise_Floors,
// except when Set_Up or a load sets them.
int32_t Udigits_Min = -1;

int32_t Direct_Val(Uint u) {
  if (!Is_Direct(u)) Types::Raise_Internal_Error("uintp:200");
  return u - Uint_Direct_Bias;
}

// The entry of a stored handle; a handle that is neither direct nor stored
// has no value.
Uint_Entry Stored_Entry(Uint u) {
  if (u < Uint_Low_Bound || u > Uints.Last()) Types::Raise_Internal_Error("uintp:200");
  return Uints[u];
}

// This is called after making a value whose handle a cache keeps. Without it, a later Release
// could drop or reuse the entries that the cache still points to.
void Raise_Floors() {
  Uints_Min = Uints.Last();
  Udigits_Min = Udigits.Last();
}

// C++ % keeps the sign of the key, so the bucket count is added before the second %. A key of -1
// gives -1, then 1022, then bucket 1022.
int32_t Cache_Hash(int32_t key) { return ((key % Cache_Buckets) + Cache_Buckets) % Cache_Buckets; }

void Clear_Int_Cache() {
  Int_Cache.Reset();
  std::fill(std::begin(Cache_Heads), std::end(Cache_Heads), 0);
}

Uint Cached(int32_t key) {
  // The chain is walked from the bucket's head, and the first entry with an equal key wins.
  for (int32_t e = Cache_Heads[Cache_Hash(key)]; e != 0; e = Int_Cache[e].Next) {
    if (Int_Cache[e].Key == key) return Int_Cache[e].Value;
  }
  return No_Uint;
}

void Cache(int32_t key, Uint value) {
  int32_t bucket = Cache_Hash(key);
  // The new entry points to the old head and becomes the head itself, so the most recent entry is
  // found first.
  Int_Cache.Add_Item(Cache_Entry{key, value, Cache_Heads[bucket]});
  Cache_Heads[bucket] = Int_Cache.Last();
}

void Trim(Mag& m) {
  // Leading zeros are counted and erased together, and an all-zero magnitude becomes empty.
  size_t zeros = 0;
  while (zeros < m.size() && m[zeros] == 0) zeros++;
  m.erase(m.begin(), m.begin() + zeros);
}

// The digits of a value; a direct value gives one digit below Base, two
// otherwise, as a stored value would hold them.
Signed_Digits Operand_Digits(Uint u) {
  Signed_Digits d;
  if (Is_Direct(u)) {
    // The handle minus the bias gives the value. A magnitude of Base or more splits into quotient
    // and remainder by Base.
    int64_t v = int64_t(u) - Uint_Direct_Bias;
    d.Negative = v < 0;
    if (v < 0) v = -v;
    d.Digits = v < Base ? Mag{v} : Mag{v / Base, v % Base};
  } else {
    Uint_Entry e = Stored_Entry(u);
    for (int32_t i = 0; i < e.Length; i++) d.Digits.push_back(Udigits[e.Loc + i]);
    // A stored value keeps its sign on its first digit, which is negative for a negative value.
    if (!d.Digits.empty() && d.Digits[0] < 0) {
      d.Negative = true;
      d.Digits[0] = -d.Digits[0];
    }
  }
  return d;
}

// Makes the value of the given magnitude and sign: leading zeros skipped, a
// direct handle where the value fits one, a new stored entry otherwise.
Uint From_Digits(Mag digits, bool negative) {
  // Trimming comes first, so {0, 5} becomes {5} and gets a direct handle. A negative value with
  // two digits is always stored.
  Trim(digits);
  if (digits.empty()) return Uint_0;
  if (digits.size() == 1) return Uint(Uint_Direct_Bias + (negative ? -digits[0] : digits[0]));
  if (digits.size() == 2 && !negative) {
    int64_t v = digits[0] * Base + digits[1];
    if (v <= Max_Direct) return Uint(Uint_Direct_Bias + v);
  }
  // Loc is taken from the Udigits top before any digit is added, so it points at the first of the
  // digits pushed below.
  Uints.Add_Item(Uint_Entry{int32_t(digits.size()), Udigits.Last() + 1});
  for (size_t i = 0; i < digits.size(); i++) {
    // Only the first digit carries the sign.
    Udigits.Add_Item(int32_t(i == 0 && negative ? -digits[i] : digits[i]));
  }
  return Uints.Last();
}

Mag Digits_Of_Magnitude(uint64_t magnitude, int count) {
  // A fixed count of digits is produced, filled from the least significant end. Leading zeros are
  // left for From_Digits to trim.
  Mag digits(count);
  for (int i = count - 1; i >= 0; i--) {
    digits[i] = int64_t(magnitude % Base);
    magnitude /= Base;
  }
  return digits;
}

// The operands are taken by value, so trimming them leaves the callers' digits as they are.
int Compare_Magnitudes(Mag a, Mag b) {
  Trim(a);
  Trim(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); i++) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Mag Add_Magnitudes(const Mag& a, const Mag& b) {
  // There is one place more than the longer operand, for the last carry. The digits are walked
  // from the least significant end of each.
  size_t n = std::max(a.size(), b.size()) + 1;
  Mag sum(n, 0);
  int64_t carry = 0;
  for (size_t k = 0; k < n; k++) {
    int64_t s = carry;
    if (k < a.size()) s += a[a.size() - 1 - k];
    if (k < b.size()) s += b[b.size() - 1 - k];
    carry = s >= Base ? 1 : 0;
    sum[n - 1 - k] = s - carry * Base;
  }
  return sum;
}

// a - b for a magnitude a at least b.
Mag Subtract_Magnitudes(const Mag& a, const Mag& b) {
  Mag diff(a.size(), 0);
  int64_t borrow = 0;
  // A digit that goes below zero borrows one from the next place up.
  for (size_t k = 0; k < a.size(); k++) {
    int64_t s = a[a.size() - 1 - k] - borrow;
    if (k < b.size()) s -= b[b.size() - 1 - k];
    borrow = s < 0 ? 1 : 0;
    diff[a.size() - 1 - k] = s + borrow * Base;
  }
  return diff;
}

// Long multiplication: the digit product a[i] * b[j] lands at place i + j + 1, and each row's
// final carry goes to place i.
Mag Multiply_Magnitudes(const Mag& a, const Mag& b) {
  Mag product(a.size() + b.size(), 0);
  for (size_t i = a.size(); i-- > 0;) {
    int64_t carry = 0;
    for (size_t j = b.size(); j-- > 0;) {
      int64_t t = product[i + j + 1] + a[i] * b[j] + carry;
      product[i + j + 1] = t % Base;
      carry = t / Base;
    }
    product[i] += carry;
  }
  return product;
}

// Short division by one digit; the remainder goes to *remainder.
Mag Divide_By_Digit(const Mag& a, int64_t divisor, int64_t* remainder) {
  Mag quotient(a.size(), 0);
  int64_t rest = 0;
  for (size_t i = 0; i < a.size(); i++) {
    // rest is always below the divisor, so t stays below divisor * Base.
    int64_t t = rest * Base + a[i];
    quotient[i] = t / divisor;
    rest = t % divisor;
  }
  if (remainder != nullptr) *remainder = rest;
  return quotient;
}

Mag Multiply_By_Digit(const Mag& a, int64_t factor) {
  Mag product(a.size() + 1, 0);
  int64_t carry = 0;
  for (size_t k = a.size(); k-- > 0;) {
    int64_t t = a[k] * factor + carry;
    product[k + 1] = t % Base;
    carry = t / Base;
  }
  product[0] = carry;
  return product;
}

// Long division of magnitudes: the divisor's leading digit is first raised
// to at least Base / 2, each quotient digit is estimated from the leading
// digits and corrected by at most one add-back.
void Divide_Magnitudes(Mag u, Mag v, Mag& quotient, Mag& remainder) {
  Trim(u);
  Trim(v);
  // A dividend smaller than the divisor gives quotient 0 and keeps the dividend as remainder.
  if (Compare_Magnitudes(u, v) < 0) {
    quotient = Mag{0};
    remainder = u;
    return;
  }
  // A divisor of one digit uses short division.
  if (v.size() == 1) {
    int64_t rest = 0;
    quotient = Divide_By_Digit(u, v[0], &rest);
    remainder = Mag{rest};
    return;
  }
  size_t n = v.size();
  size_t m = u.size() - n;
  int64_t factor = Base / (v[0] + 1);
  // Both operands are scaled by the same factor, which leaves the quotient unchanged. u gains a
  // leading digit, so each step has the window u[j] .. u[j + n].
  u = Multiply_By_Digit(u, factor);  // one leading digit more, 0 when factor is 1
  v = Multiply_By_Digit(v, factor);
  // v * factor still fits n digits, because v[0] * factor stays below Base. Dropping the zero
  // digit that Multiply_By_Digit put in front restores v to n digits.
  v.erase(v.begin());
  quotient.assign(m + 1, 0);
  for (size_t j = 0; j <= m; j++) {
    int64_t top = u[j] * Base + u[j + 1];
    // The estimate from the two top digits is capped at Base - 1.
    int64_t qhat = u[j] >= v[0] ? Base - 1 : top / v[0];
    int64_t rhat = top - qhat * v[0];
    // The estimate is refined with v[1] and the third digit of the window. The loop stops once
    // rhat reaches Base.
    while (rhat < Base && qhat * v[1] > rhat * Base + u[j + 2]) {
      qhat--;
      rhat += v[0];
    }
    int64_t borrow = 0;
    for (size_t i = n; i-- > 0;) {
      int64_t t = u[j + 1 + i] - borrow - qhat * v[i];
      // A negative t gives a negative C++ remainder, which is lifted by Base with one more unit of
      // borrow.
      int64_t digit = t % Base;
      borrow = -(t / Base);
      if (digit < 0) {
        digit += Base;
        borrow++;
      }
      u[j + 1 + i] = digit;
    }
    u[j] -= borrow;
    // A negative top digit means qhat was one too large, so v is added back once and qhat lowered.
    if (u[j] < 0) {
      qhat--;
      int64_t carry = 0;
      for (size_t i = n; i-- > 0;) {
        int64_t s = u[j + 1 + i] + v[i] + carry;
        u[j + 1 + i] = s % Base;
        carry = s / Base;
      }
      u[j] += carry;
    }
    quotient[j] = qhat;
  }
  // The last n digits of u are the scaled remainder. Dividing by factor undoes the scaling.
  Mag rest(u.begin() + m + 1, u.end());
  remainder = Divide_By_Digit(rest, factor, nullptr);
}

int Compare(Uint left, Uint right) {
  if (left == right) return 0;
  // A direct handle is the bias plus the value, so comparing two direct handles compares their
  // values.
  if (Is_Direct(left) && Is_Direct(right)) return left < right ? -1 : 1;
  Signed_Digits l = Operand_Digits(left);
  Signed_Digits r = Operand_Digits(right);
  // Signs decide first. Between two negative values, the order of the magnitudes is reversed.
  if (l.Negative != r.Negative) return l.Negative ? -1 : 1;
  int c = Compare_Magnitudes(l.Digits, r.Digits);
  return l.Negative ? -c : c;
}

bool Is_Negative(Uint u) { return Compare(u, Uint_0) < 0; }

// A value in -32767 .. 32767 congruent to the magnitude modulo Base - sign,
// since Base = sign (mod Base - sign).
int64_t Digit_Sum(const Mag& digits, int64_t sign) {
  if (sign != 1 && sign != -1) Types::Raise_Internal_Error("uintp:747");
  int64_t modulus = Base - sign;
  int64_t sum = 0;
  // With sign -1 the terms alternate. C++ % can leave the sum negative, so callers pass it through
  // Residue.
  for (int64_t d : digits) sum = (sum * sign + d) % modulus;
  return sum;
}

// The same for the base Base squared, the digits taken in pairs.
int64_t Double_Digit_Sum(const Mag& digits, int64_t sign) {
  if (sign != 1 && sign != -1) Types::Raise_Internal_Error("uintp:846");
  int64_t modulus = int64_t(Base) * Base - sign;
  int64_t sum = 0;
  // An odd count of digits takes the leading digit alone first, and the rest are taken in pairs.
  size_t i = digits.size() % 2;
  if (i == 1) sum = digits[0];
  for (; i < digits.size(); i += 2) {
    sum = (sum * sign + digits[i] * Base + digits[i + 1]) % modulus;
  }
  return sum;
}

// The result lies in 0 .. modulus - 1 even for a negative value: -3 modulo 5 gives 2.
int64_t Residue(int64_t value, int64_t modulus) { return ((value % modulus) + modulus) % modulus; }

// The magnitude of a stored value modulo 1 .. 12 without a long division.
int64_t Small_Residue(const Mag& digits, int64_t divisor) {
  // The least digit alone gives the residues for 2, 4 and 8, as the code takes Base to be a
  // multiple of 8.
  auto mod_2_4_8 = [&](int64_t m) { return Residue(digits.back(), m); };
  auto mod_3 = [&] { return Residue(Double_Digit_Sum(digits, 1), 3); };
  auto mod_5 = [&] { return Residue(Double_Digit_Sum(digits, -1), 5); };
  // The residue modulo p x q from those modulo p and q.
  auto combine = [](int64_t a, int64_t p, int64_t b, int64_t q) {
    // This searches x upward from 0. For 6, with residue 1 modulo 2 and 2 modulo 3, it returns 5.
    for (int64_t x = 0;; x++) {
      if (x % p == a && x % q == b) return x;
    }
  };
  // Remainder passes only divisors from 1 to 12 here, since a zero right operand has raised
  // already. So the default case is 12.
  switch (divisor) {
    case 1: return 0;
    case 2: case 4: case 8: return mod_2_4_8(divisor);
    case 3: return mod_3();
    case 5: return mod_5();
    case 7: return Residue(Digit_Sum(digits, 1), 7);
    case 9: return Residue(Digit_Sum(digits, -1), 9);
    case 11: return Residue(Digit_Sum(digits, -1), 11);
    case 6: return combine(mod_2_4_8(2), 2, mod_3(), 3);
    case 10: return combine(mod_2_4_8(2), 2, mod_5(), 5);
    default: return combine(mod_2_4_8(4), 4, mod_3(), 3);  // 12
  }
}

int32_t Int_Gcd(int32_t j, int32_t k) {
  // The operands must satisfy j >= k >= 0. Euclid's steps then take gcd(12, 8) through (8, 4) to
  // 4.
  if (j < k) Types::Raise_Internal_Error("uintp:212");
  if (k < 0) Types::Raise_Internal_Error("uintp:213");
  while (k != 0) {
    int32_t r = j % k;
    j = k;
    k = r;
  }
  return j;
}

// The two leading digits of u, and those of v aligned on u's length.
void Top_Two_Digits(Uint u, Uint v, int64_t& top_u, int64_t& top_v) {
  if (Compare(u, v) < 0) Types::Raise_Internal_Error("uintp:513");
  Mag du = Operand_Digits(u).Digits;
  Mag dv = Operand_Digits(v).Digits;
  // A zero v counts as having no digits.
  if (dv.size() == 1 && dv[0] == 0) dv.clear();
  top_u = du.size() >= 2 ? du[0] * Base + du[1] : du[0];
  if (dv.size() == du.size()) {
    top_v = dv.size() >= 2 ? dv[0] * Base + dv[1] : dv[0];
  } else if (dv.size() + 1 == du.size()) {
    // When v is one digit shorter, its leading digit lines up with u's second digit. When it is
    // shorter still, top_v is 0, which stops Gcd's inner loop at once.
    top_v = dv[0];
  } else {
    top_v = 0;
  }
}

Uint Cached_Power(Uint* cache, int32_t& count, int32_t base, int32_t exponent) {
  // The cache grows one product at a time up to the exponent. The floors are raised after each
  // step so that no Release drops a cached power.
  while (count < exponent) {
    cache[count + 1] = Product_Int_Right(cache[count], base);
    count++;
    Raise_Floors();
  }
  return cache[exponent];
}

void Stored_Digits_Aside(Uint u, Signed_Digits& aside) {
  // The digits of a stored value are copied out before a Release can drop them. A direct handle
  // needs no copy.
  if (!Is_Direct(u)) aside = Operand_Digits(u);
}

// One image, to the buffer or to the console.
class Image_Writer {
 public:
  explicit Image_Writer(bool to_buffer) : to_buffer_(to_buffer) {}

  void Put(char c) {
    if (!to_buffer_) {
      Console::Put_Char(c);
    } else if (Image_Length + 6 <= Image_Buffer_Length) {
      Image_Buffer[++Image_Length] = c;
    } else {
      dropped_++;
    }
  }

  // A long value keeps its leading digits and shows how many characters
  // were dropped as an exponent.
  void Finish() {
    if (dropped_ == 0) return;
    // The exponent characters are added only while below Image_Buffer_Room.
    std::string count = "E" + std::to_string(dropped_);
    for (char c : count) {
      if (Image_Length < Image_Buffer_Room) Image_Buffer[++Image_Length] = c;
    }
  }

 private:
  bool to_buffer_;
  int64_t dropped_ = 0;
};

bool Is_Power_Of_2(Mag digits) {
  Trim(digits);
  // x & (x - 1) is zero only for a power of two. Every later digit must be zero, and an empty
  // magnitude, which is zero, is false.
  if (digits.empty() || (digits[0] & (digits[0] - 1)) != 0) return false;
  for (size_t i = 1; i < digits.size(); i++) {
    if (digits[i] != 0) return false;
  }
  return true;
}

// A magnitude of at least 65536 that is a power of 2, or one less.
bool Better_In_Hex(const Mag& magnitude) {
  // Magnitudes below {2, 0}, which is 2 * Base, give false. An odd magnitude is tested as one more
  // than it.
  if (Compare_Magnitudes(magnitude, Mag{2, 0}) < 0) return false;
  if (magnitude.back() % 2 == 1) return Is_Power_Of_2(Add_Magnitudes(magnitude, Mag{1}));
  return Is_Power_Of_2(magnitude);
}

std::string Digits_In_Base(Mag magnitude, int64_t base) {
  static constexpr char Digit_Chars[] = "0123456789ABCDEF";
  std::string text;
  Trim(magnitude);
  // Each short division yields the next digit from the least significant end, and that digit is
  // put in front. Zero gives "0".
  while (!magnitude.empty()) {
    int64_t digit = 0;
    magnitude = Divide_By_Digit(magnitude, base, &digit);
    Trim(magnitude);
    text.insert(text.begin(), Digit_Chars[digit]);
  }
  return text.empty() ? "0" : text;
}

void Image(Uint u, Image_Format format, bool to_buffer) {
  Image_Writer out(to_buffer);
  // No_Uint adds a '?' to whatever the buffer holds, without setting Image_Length to zero.
  if (u == No_Uint) {
    if (!to_buffer) {
      Console::Put_Char('?');
    } else if (Image_Length < Image_Buffer_Room) {
      Image_Buffer[++Image_Length] = '?';
    }
    return;
  }
  Image_Length = 0;
  Signed_Digits d = Operand_Digits(u);
  if (d.Negative) out.Put('-');
  bool hex = format == Image_Format::HEX || (format == Image_Format::AUTO && Better_In_Hex(d.Digits));
  if (hex) {
    std::string digits = Digits_In_Base(d.Digits, 16);
    out.Put('1');
    out.Put('6');
    out.Put('#');
    // Underscores are counted from the left, so 65536 in hex shows as 16#1000_0#.
    for (size_t i = 0; i < digits.size(); i++) {
      if (i > 0 && i % 4 == 0) out.Put('_');
      out.Put(digits[i]);
    }
    out.Put('#');
  } else {
    for (char c : Digits_In_Base(d.Digits, 10)) out.Put(c);
  }
  out.Finish();
}

}  // namespace

void Start_Up_Data() {
  // Only the two digit tables are emptied; the cache, the bounds and the powers are left as they
  // are.
  Uints.Reset();
  Udigits.Reset();
}

void Set_Up() {
  // The cache is emptied first as well, so that a second set-up never finds
  // handles of values the reset has dropped.
  Clear_Int_Cache();
  Uints.Reset();
  Udigits.Reset();
  // These two go through Of_Integer and are then kept in Int_First and Int_Last. The floors raised
  // after them protect them from Release.
  Int_First = Of_Integer(INT32_MIN);
  Int_Last = Of_Integer(INT32_MAX);
  Power_2_Cache[0] = Uint_1;
  Power_10_Cache[0] = Uint_1;
  Power_2_Count = 0;
  Power_10_Count = 0;
  Raise_Floors();
  // The second clear drops the cache entries that Of_Integer added for the two bounds, so the
  // cache is empty after set-up.
  Clear_Int_Cache();
}

// Only the integer cache is emptied.
void Start_Up() { Clear_Int_Cache(); }

bool Is_Direct(Uint u) { return u <= Uint_Direct_Last; }

Uint Of_Integer(int32_t value) {
  // Values in the direct range are encoded in the handle itself and are never cached.
  if (value >= Min_Direct && value <= Max_Direct) return Uint_Direct_Bias + value;
  Uint cached = Cached(value);
  if (cached != No_Uint) return cached;
  // The magnitude is taken in 64 bits so INT32_MIN negates without overflow. Three digits are
  // always produced, and From_Digits trims the leading ones.
  uint64_t magnitude = value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value);
  Uint u = From_Digits(Digits_Of_Magnitude(magnitude, 3), value < 0);
  Cache(value, u);
  Raise_Floors();
  return u;
}

Uint Of_Long_Integer(int64_t value) {
  if (value >= Min_Direct && value <= Max_Direct) return Uint(Uint_Direct_Bias + value);
  // Negating in unsigned arithmetic covers INT64_MIN. These values are neither cached nor
  // protected by the floors.
  uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  return From_Digits(Digits_Of_Magnitude(magnitude, 5), value < 0);
}

bool Is_In_Int_Range(Uint u) {
  if (Int_First == Uint_0) Types::Raise_Internal_Error("uintp:1829");
  if (Is_Direct(u)) return true;
  // Direct values always count as in range. A stored value is compared with both saved bounds.
  return Compare(Int_First, u) <= 0 && Compare(u, Int_Last) <= 0;
}

int32_t To_Integer(Uint u) {
  if (Is_Direct(u)) return Direct_Val(u);
  if (!Is_In_Int_Range(u)) Types::Raise_Internal_Error("uintp:2409");
  Signed_Digits d = Operand_Digits(u);
  int64_t v = 0;
  // The stored digits are accumulated in 64 bits, most significant first.
  for (int64_t digit : d.Digits) v = v * Base + digit;
  return int32_t(d.Negative ? -v : v);
}

int32_t Digit_Count(Uint u) {
  // A direct value counts as two digits once it reaches Base.
  if (Is_Direct(u)) return u - Uint_Direct_Bias < Base ? 1 : 2;
  return Stored_Entry(u).Length;
}

int32_t Bit_Count(Uint u) {
  Mag digits = Operand_Digits(u).Digits;
  Trim(digits);
  if (digits.empty()) return 0;
  // Each digit below the leading one adds 15 bits. For {1, 0} that gives 15 + 1 = 16.
  int32_t bits = int32_t(digits.size() - 1) * 15;
  for (int64_t first = digits[0]; first > 0; first /= 2) bits++;
  return bits;
}

int32_t Decimal_Digits_High(Uint u) { return Digit_Count(u) * 5; }
int32_t Decimal_Digits_Low(Uint u) { return Digit_Count(u) * 4 - 3; }

int32_t Least_Digit(Uint u) {
  if (Is_Direct(u)) {
    int32_t v = Direct_Val(u);
    return v < Base ? v : v % Base;
  }
  Uint_Entry e = Stored_Entry(u);
  // A stored value has at least two digits, so its least digit never carries the sign.
  return Udigits[e.Loc + e.Length - 1];
}

Uint Sum(Uint left, Uint right) {
  // Two direct operands are added as plain integers, and Of_Integer chooses the result's form.
  if (Is_Direct(left) && Is_Direct(right)) return Of_Integer(Direct_Val(left) + Direct_Val(right));
  if (left == Uint_0) return right;
  if (right == Uint_0) return left;
  Signed_Digits l = Operand_Digits(left);
  Signed_Digits r = Operand_Digits(right);
  if (l.Negative == r.Negative) return From_Digits(Add_Magnitudes(l.Digits, r.Digits), l.Negative);
  int c = Compare_Magnitudes(l.Digits, r.Digits);
  if (c == 0) return Uint_0;
  // With different signs, the smaller magnitude is subtracted from the larger, and the result
  // takes the larger one's sign.
  if (c > 0) return From_Digits(Subtract_Magnitudes(l.Digits, r.Digits), l.Negative);
  return From_Digits(Subtract_Magnitudes(r.Digits, l.Digits), r.Negative);
}

Uint Difference(Uint left, Uint right) {
  if (Is_Direct(left) && Is_Direct(right)) return Of_Integer(Direct_Val(left) - Direct_Val(right));
  return Sum(left, Negated(right));
}

Uint Product(Uint left, Uint right) {
  if (Is_Direct(left) && Is_Direct(right)) {
    // Two direct operands are multiplied in 64 bits before a handle is made.
    return Of_Long_Integer(int64_t(Direct_Val(left)) * Direct_Val(right));
  }
  Signed_Digits l = Operand_Digits(left);
  Signed_Digits r = Operand_Digits(right);
  return From_Digits(Multiply_Magnitudes(l.Digits, r.Digits), l.Negative != r.Negative);
}

Uint Quotient(Uint left, Uint right) {
  if (right == Uint_0) Types::Raise_Internal_Error("uintp:1232");
  // Division truncates toward zero, both here and through the magnitudes.
  if (Is_Direct(left) && Is_Direct(right)) return Of_Integer(Direct_Val(left) / Direct_Val(right));
  Signed_Digits l = Operand_Digits(left);
  Signed_Digits r = Operand_Digits(right);
  // A dividend with fewer digits has a smaller magnitude, so the quotient is 0.
  if (l.Digits.size() < r.Digits.size()) return Uint_0;
  Mag quotient;
  Mag remainder;
  Divide_Magnitudes(l.Digits, r.Digits, quotient, remainder);
  return From_Digits(quotient, l.Negative != r.Negative);
}

Uint Remainder(Uint left, Uint right) {
  if (right == Uint_0) Types::Raise_Internal_Error("uintp:2217");
  if (Is_Direct(left) && Is_Direct(right)) {
    int32_t r = Direct_Val(right);
    // A right operand of -1 always gives 0. The result takes the sign of left.
    return r == -1 ? Uint_0 : Of_Integer(Direct_Val(left) % r);
  }
  Signed_Digits l = Operand_Digits(left);
  if (Is_Direct(right)) {
    int32_t r = Direct_Val(right);
    // Divisors of magnitude up to 12 use the digit sums and skip the long division.
    if (r >= -12 && r <= 12) {
      int64_t residue = Small_Residue(l.Digits, r < 0 ? -r : r);
      return Of_Integer(int32_t(l.Negative ? -residue : residue));
    }
  }
  Signed_Digits r = Operand_Digits(right);
  Mag quotient;
  Mag remainder;
  Divide_Magnitudes(l.Digits, r.Digits, quotient, remainder);
  return From_Digits(remainder, l.Negative);
}

Uint Modulo(Uint left, Uint right) {
  Uint r = Remainder(left, right);
  // The result takes right's sign: for -7 and 3, the remainder -1 becomes -1 + 3 = 2.
  if (r != Uint_0 && Is_Negative(left) != Is_Negative(right)) return Sum(r, right);
  return r;
}

Uint Power(Uint left, Uint right) {
  if (Is_Negative(right)) Types::Raise_Internal_Error("uintp:1470");
  if (right == Uint_0) return Uint_1;
  if (left == Uint_0) return Uint_0;
  if (left == Uint_1) return Uint_1;
  if (right == Uint_1) return left;
  // For base 2 or 10 with an exponent up to 64, the result comes from the power caches.
  if (Is_Direct(right) && right <= Uint_64) {
    int32_t exponent = Direct_Val(right);
    if (left == Uint_2) return Cached_Power(Power_2_Cache, Power_2_Count, 2, exponent);
    if (left == Uint_10) return Cached_Power(Power_10_Cache, Power_10_Count, 10, exponent);
  }
  // The mark lets every intermediate square and product be dropped at the end, keeping only the
  // result.
  Save_Mark mark = Mark();
  Uint result = Uint_1;
  Uint square = left;
  Uint exponent = right;
  for (;;) {
    // Square and multiply over the exponent's bits. For 5, which is 101 in binary, the result is
    // left times left to the fourth.
    if (Least_Digit(exponent) % 2 != 0) result = Product(result, square);
    exponent = Quotient(exponent, Uint_2);
    if (exponent == Uint_0) break;
    square = Product(square, square);
  }
  return Release_Keeping(mark, result);
}

Uint Power_Ints(int32_t left, int32_t right) { return Power(Of_Integer(left), Of_Integer(right)); }

Uint Maximum(Uint left, Uint right) { return Compare(left, right) >= 0 ? left : right; }
Uint Minimum(Uint left, Uint right) { return Compare(left, right) <= 0 ? left : right; }

Uint Negated(Uint u) {
  if (Is_Direct(u)) return Of_Integer(-Direct_Val(u));
  Signed_Digits d = Operand_Digits(u);
  // A stored value is stored again with its sign flipped.
  return From_Digits(d.Digits, !d.Negative);
}

Uint Absolute(Uint u) { return Is_Negative(u) ? Negated(u) : u; }

// Lehmer's method while v is stored: several Euclid steps on the leading
// digits are applied to the whole values at once.
Uint Gcd(Uint u, Uint v) {
  // The arguments must satisfy u >= v >= 0.
  if (Compare(u, v) < 0) Types::Raise_Internal_Error("uintp:1680");
  if (Is_Negative(v)) Types::Raise_Internal_Error("uintp:1681");
  Save_Mark mark = Mark();
  int32_t steps = 0;
  while (!Is_Direct(v)) {
    int64_t top_u = 0;
    int64_t top_v = 0;
    Top_Two_Digits(u, v, top_u, top_v);
    int64_t a = 1, b = 0, c = 0, d = 1;
    // q1 and q2 are the quotients from the two ends of the range of the leading digits. While they
    // agree, the quotient step is certain and is applied to the cofactors a, b, c and d.
    while ((top_v + c) * (top_v + d) != 0) {
      int64_t q1 = (top_u + a) / (top_v + c);
      int64_t q2 = (top_u + b) / (top_v + d);
      if (q1 != q2) break;
      int64_t t = a - q1 * c;
      a = c;
      c = t;
      t = b - q1 * d;
      b = d;
      d = t;
      t = top_u - q1 * top_v;
      top_u = top_v;
      top_v = t;
    }
    // b == 0 means no step was taken, so one full remainder step is done instead.
    if (b == 0) {
      Uint r = Remainder(u, v);
      u = v;
      v = r;
    } else {
      Uint next_u = Sum(Product(u, Of_Long_Integer(a)), Product(v, Of_Long_Integer(b)));
      Uint next_v = Sum(Product(u, Of_Long_Integer(c)), Product(v, Of_Long_Integer(d)));
      u = next_u;
      v = next_v;
    }
    // Every 101 rounds, values made since the mark are dropped, keeping only u and v.
    if (++steps > 100) {
      Release_Keeping_Two(mark, u, v);
      steps = 0;
    }
  }
  if (v == Uint_0) return u;
  // Once v is direct, the remainder u mod v is below v and fits in an integer, so Int_Gcd finishes
  // with j >= k as it requires.
  return Of_Integer(Int_Gcd(Direct_Val(v), To_Integer(Remainder(u, v))));
}

bool Equal(Uint left, Uint right) { return Compare(left, right) == 0; }
bool Not_Equal(Uint left, Uint right) { return Compare(left, right) != 0; }
bool Less(Uint left, Uint right) { return Compare(left, right) < 0; }
bool Less_Equal(Uint left, Uint right) { return Compare(left, right) <= 0; }
bool Greater(Uint left, Uint right) { return Compare(left, right) > 0; }
bool Greater_Equal(Uint left, Uint right) { return Compare(left, right) >= 0; }

// The forms with an integer operand convert it first.
Uint Sum_Int(Uint left, int32_t right) { return Sum(left, Of_Integer(right)); }
Uint Sum_Int_Left(int32_t left, Uint right) { return Sum(Of_Integer(left), right); }
Uint Difference_Int(Uint left, int32_t right) { return Difference(left, Of_Integer(right)); }
Uint Difference_Int_Left(int32_t left, Uint right) { return Difference(Of_Integer(left), right); }
Uint Product_Int_Right(Uint left, int32_t right) { return Product(left, Of_Integer(right)); }
Uint Product_Int_Left(int32_t left, Uint right) { return Product(Of_Integer(left), right); }
Uint Quotient_Int(Uint left, int32_t right) { return Quotient(left, Of_Integer(right)); }
Uint Quotient_Int_Left(int32_t left, Uint right) { return Quotient(Of_Integer(left), right); }
Uint Remainder_Int(Uint left, int32_t right) { return Remainder(left, Of_Integer(right)); }
Uint Remainder_Int_Left(int32_t left, Uint right) { return Remainder(Of_Integer(left), right); }
Uint Modulo_Int(Uint left, int32_t right) { return Modulo(left, Of_Integer(right)); }
Uint Modulo_Int_Left(int32_t left, Uint right) { return Modulo(Of_Integer(left), right); }
Uint Power_Int(Uint left, int32_t right) { return Power(left, Of_Integer(right)); }
Uint Power_Int_Left(int32_t left, Uint right) { return Power(Of_Integer(left), right); }
Uint Maximum_Int(Uint left, int32_t right) { return Maximum(left, Of_Integer(right)); }
Uint Maximum_Int_Left(int32_t left, Uint right) { return Maximum(Of_Integer(left), right); }
Uint Minimum_Int(Uint left, int32_t right) { return Minimum(left, Of_Integer(right)); }
Uint Minimum_Int_Left(int32_t left, Uint right) { return Minimum(Of_Integer(left), right); }
bool Equal_Int(Uint left, int32_t right) { return Equal(left, Of_Integer(right)); }
bool Equal_Int_Left(int32_t left, Uint right) { return Equal(Of_Integer(left), right); }
bool Not_Equal_Int(Uint left, int32_t right) { return Not_Equal(left, Of_Integer(right)); }
bool Not_Equal_Int_Left(int32_t left, Uint right) { return Not_Equal(Of_Integer(left), right); }
bool Less_Int(Uint left, int32_t right) { return Less(left, Of_Integer(right)); }
bool Less_Int_Left(int32_t left, Uint right) { return Less(Of_Integer(left), right); }
bool Less_Equal_Int(Uint left, int32_t right) { return Less_Equal(left, Of_Integer(right)); }
bool Less_Equal_Int_Left(int32_t left, Uint right) { return Less_Equal(Of_Integer(left), right); }
bool Greater_Int(Uint left, int32_t right) { return Greater(left, Of_Integer(right)); }
bool Greater_Int_Left(int32_t left, Uint right) { return Greater(Of_Integer(left), right); }
bool Greater_Equal_Int(Uint left, int32_t right) { return Greater_Equal(left, Of_Integer(right)); }
bool Greater_Equal_Int_Left(int32_t left, Uint right) {
  return Greater_Equal(Of_Integer(left), right);
}

Save_Mark Mark() { return Save_Mark{Uints.Last(), Udigits.Last()}; }

// Release never raises a top, and never lowers one below its floor.
void Release(Save_Mark mark) {
  // The mark is never taken below the floor, and Set_Top is called only to lower a top.
  int32_t uints_top = std::max(mark.Save_Uint, Uints_Min);
  int32_t udigits_top = std::max(mark.Save_Udigit, Udigits_Min);
  if (uints_top < Uints.Last()) Uints.Set_Top(uints_top);
  if (udigits_top < Udigits.Last()) Udigits.Set_Top(udigits_top);
}

Uint Release_Keeping(Save_Mark mark, Uint u) {
  Signed_Digits aside;
  Stored_Digits_Aside(u, aside);
  Release(mark);
  // After the release, the copied digits are stored again right above the mark, so the result gets
  // a new handle.
  return Is_Direct(u) ? u : From_Digits(aside.Digits, aside.Negative);
}

void Release_Keeping_Two(Save_Mark mark, Uint& u1, Uint& u2) {
  Signed_Digits aside_1;
  Signed_Digits aside_2;
  Stored_Digits_Aside(u1, aside_1);
  Stored_Digits_Aside(u2, aside_2);
  Release(mark);
  // Each stored value is stored again after the release, so both handles may change.
  if (!Is_Direct(u1)) u1 = From_Digits(aside_1.Digits, aside_1.Negative);
  if (!Is_Direct(u2)) u2 = From_Digits(aside_2.Digits, aside_2.Negative);
}

void Image_To_Buffer(Uint u, Image_Format format) { Image(u, format, true); }
void Print(Uint u, Image_Format format) { Image(u, format, false); }

void Print_Decimal_Line(Uint u) {
  Print(u, Image_Format::DECIMAL);
  // The value is printed in decimal, then the console line ends.
  Console::End_Line();
}

void Print_Hex_Line(Uint u) {
  Print(u, Image_Format::HEX);
  Console::End_Line();
}

// --- Tree files ---------------------------------------------------------------

namespace {

// A cache count outside 0 .. 64 would index past the cache.
int32_t Get_Power_Count() {
  int32_t count = Tree_IO::Get_Integer();
  // The count is checked before it is used as a loop bound over the caches.
  if (count < 0 || count > Power_Cache_Last) Tree_IO::Raise_Tree_Format_Error("uintp:tree");
  return count;
}

}  // namespace

void Save_To_Tree() {
  // The order here is the order Load_From_Tree reads back: tables, bounds, counts, floors, then
  // cache slots 0 through each count. The integer cache is not saved.
  Uints.Save_To_Tree();
  Udigits.Save_To_Tree();
  Tree_IO::Put_Integer(Int_First);
  Tree_IO::Put_Integer(Int_Last);
  Tree_IO::Put_Integer(Power_2_Count);
  Tree_IO::Put_Integer(Power_10_Count);
  Tree_IO::Put_Integer(Uints_Min);
  Tree_IO::Put_Integer(Udigits_Min);
  for (int32_t j = 0; j <= Power_2_Count; j++) Tree_IO::Put_Integer(Power_2_Cache[j]);
  for (int32_t j = 0; j <= Power_10_Count; j++) Tree_IO::Put_Integer(Power_10_Cache[j]);
}

void Load_From_Tree() {
  // Cached handles would point into the tables that are about to be replaced, so the cache is
  // emptied first.
  Clear_Int_Cache();
  Uints.Load_From_Tree();
  Udigits.Load_From_Tree();
  Int_First = Tree_IO::Get_Integer();
  Int_Last = Tree_IO::Get_Integer();
  Power_2_Count = Get_Power_Count();
  Power_10_Count = Get_Power_Count();
  Uints_Min = Tree_IO::Get_Integer();
  Udigits_Min = Tree_IO::Get_Integer();
  for (int32_t j = 0; j <= Power_2_Count; j++) Power_2_Cache[j] = Tree_IO::Get_Integer();
  for (int32_t j = 0; j <= Power_10_Count; j++) Power_10_Cache[j] = Tree_IO::Get_Integer();
}

}  // namespace Uintp
