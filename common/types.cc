// Basic types shared by every unit.
#include "types.h"

#include <cstdlib>

namespace Types {

namespace {

// More than the run-time's store and what the heap adds to its first block.
constexpr size_t Raise_Store_Bytes = size_t(256) << 10;

}  // namespace

void Raise_Internal_Error(std::string_view text) {
  throw Internal_Error{std::string(text)};
}

void Raise_Unrecoverable_Error(std::string_view text) {
  throw Unrecoverable_Error{std::string(text)};
}

// Success is judged only by whether malloc returned storage. The block is freed before the result
// is returned, so the check keeps no memory.
bool Room_To_Raise() {
  // Volatile, so that the request is not taken away with its release.
  void* volatile store = std::malloc(Raise_Store_Bytes);
  const bool got = store != nullptr;
  std::free(store);
  return got;
}

char Char_Of_Code(Char_Code code) {
  // Codes of 256 and above raise here. Below that, going through unsigned char keeps codes 128 to
  // 255 as the same byte pattern in a char.
  if (!Is_8_Bit_Code(code)) Raise_Internal_Error("types:131");
  return static_cast<char>(static_cast<unsigned char>(code));
}

namespace {

// Writes value as `width` decimal digits, most significant first.
void Put_Digits(Stamp& stamp, int32_t& position, int32_t value, int32_t width) {
  // The digits are filled from the right, so a short value gets leading zeros: month 7 with width
  // 2 gives "07". Digits above the width are dropped.
  for (int32_t i = width - 1; i >= 0; i--) {
    stamp[size_t(position + i)] = char('0' + value % 10);
    value /= 10;
  }
  position += width;
}

int32_t Seconds_Of_Day(const Stamp& stamp) {
  // The 1-based positions 9, 11 and 13 hold the hours, minutes and seconds. For a time part of
  // 123045 the result is 45 + 60 * 30 + 3600 * 12 = 45045.
  return Two_Digits(stamp, 13) + 60 * Two_Digits(stamp, 11) + 3600 * Two_Digits(stamp, 9);
}

}  // namespace

void Build_Stamp(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                 int32_t second, Stamp& stamp) {
  // The widths 4, 2, 2, 2, 2 and 2 add up to the 14 characters of a stamp.
  int32_t position = 0;
  Put_Digits(stamp, position, year, 4);
  Put_Digits(stamp, position, month, 2);
  Put_Digits(stamp, position, day, 2);
  Put_Digits(stamp, position, hour, 2);
  Put_Digits(stamp, position, minute, 2);
  Put_Digits(stamp, position, second, 2);
}

int32_t Two_Digits(const Stamp& stamp, int32_t position) {
  // Position p reads the p-th and (p+1)-th characters, indices p - 1 and p. The characters are not
  // checked to be digits.
  return (stamp[size_t(position - 1)] - '0') * 10 + (stamp[size_t(position)] - '0');
}

Stamp_Fields Split_Stamp(const Stamp& stamp) {
  // The year is built from the two pairs at positions 1 and 3.
  return Stamp_Fields{Two_Digits(stamp, 1) * 100 + Two_Digits(stamp, 3), Two_Digits(stamp, 5),
                      Two_Digits(stamp, 7),  Two_Digits(stamp, 9),
                      Two_Digits(stamp, 11), Two_Digits(stamp, 13)};
}

bool Stamp_Equal(const Stamp& a, const Stamp& b) {
  if (a == b) return true;
  // A blank first character marks a missing stamp, so a missing stamp equals only an identical
  // stamp.
  if (a[0] == ' ' || b[0] == ' ') return false;
  int32_t difference = Seconds_Of_Day(a) - Seconds_Of_Day(b);
  // Times up to two seconds apart still count as equal: 120000 and 120002 give a difference of -2
  // and pass.
  if (difference > 2 || difference < -2) return false;
  // The first eight characters, the date, must match exactly. So times on either side of midnight
  // never count as equal.
  for (size_t i = 0; i < 8; i++) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The fixed-width digits make text order equal to time order. Stamps within the two-second window
// are neither less nor greater.
bool Stamp_Less(const Stamp& a, const Stamp& b) { return !Stamp_Equal(a, b) && a < b; }
bool Stamp_Greater(const Stamp& a, const Stamp& b) { return !Stamp_Equal(a, b) && a > b; }
// Built from the negations, so two stamps within two seconds of each other are both less-or-equal
// and greater-or-equal.
bool Stamp_Less_Equal(const Stamp& a, const Stamp& b) { return !Stamp_Greater(a, b); }
bool Stamp_Greater_Equal(const Stamp& a, const Stamp& b) { return !Stamp_Less(a, b); }

}  // namespace Types
