// Basic types shared by every unit: the two raised errors, time stamps and
// character-code conversions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Types {

// Raised when storage cannot be obtained, and by the reader of target
// parameters for a file it cannot use. Caught only by the project loader
// and by main.
struct Unrecoverable_Error {
  static constexpr std::string_view Full_Name = "TYPES.UNRECOVERABLE_ERROR";
  std::string Message;
};

// Raised by an internal consistency check; Message names the unit and line
// in the system's own terms, such as "namet:567".
struct Internal_Error {
  static constexpr std::string_view Full_Name = "PROGRAM_ERROR";
  std::string Message;
};

[[noreturn]] void Raise_Internal_Error(std::string_view text);
[[noreturn]] void Raise_Unrecoverable_Error(std::string_view text);

// Whether the heap can give now more than the C++ run-time keeps in store
// for raising errors. A raise needs storage, from the heap or from that
// store, which the run-time takes from the heap as the program loads; with
// neither, the raise ends the process by signal. A heap that cannot give
// this much at the start is taken as a sign that the store is missing too:
// a check of likelihood, run before anything else can raise.
bool Room_To_Raise();

// A 16-bit character code, as stored in strings and wide characters.
using Char_Code = uint16_t;

// The 8-bit code of a character, always taken unsigned.
constexpr Char_Code Code_Of(char c) { return static_cast<unsigned char>(c); }

// The character of a code; a code of 256 or more raises "types:131".
char Char_Of_Code(Char_Code code);

constexpr bool Is_8_Bit_Code(Char_Code code) { return code < 256; }

// A time stamp: "YYYYMMDDhhmmss"; fourteen blanks mean no stamp.
inline constexpr int32_t Stamp_Length = 14;
using Stamp = std::array<char, Stamp_Length>;
inline constexpr Stamp Empty_Stamp = {' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                      ' ', ' ', ' ', ' ', ' ', ' ', ' '};

struct Stamp_Fields {
  int32_t Year = 0;
  int32_t Month = 0;
  int32_t Day = 0;
  int32_t Hour = 0;
  int32_t Minute = 0;
  int32_t Second = 0;
};

void Build_Stamp(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                 int32_t second, Stamp& stamp);
Stamp_Fields Split_Stamp(const Stamp& stamp);

// The two decimal digits at a 1-based position of a stamp.
int32_t Two_Digits(const Stamp& stamp, int32_t position);

// Equal texts, or the same date with at most 2 seconds between the times.
bool Stamp_Equal(const Stamp& a, const Stamp& b);
bool Stamp_Less(const Stamp& a, const Stamp& b);
bool Stamp_Greater(const Stamp& a, const Stamp& b);
bool Stamp_Less_Equal(const Stamp& a, const Stamp& b);
bool Stamp_Greater_Equal(const Stamp& a, const Stamp& b);

// The decimal image of a 32-bit value, '-' first when negative, without
// leading zeros; held in place so that writers need no allocation.
struct Decimal_Image {
  char Text[12];
  int Length = 0;

  explicit constexpr Decimal_Image(int32_t value) : Text{} {
    // The magnitude is taken in 64 bits, so the most negative value needs no
    // special case.
    int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
    char digits[10];
    int count = 0;
    do {
      digits[count++] = char('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) Text[Length++] = '-';
    while (count > 0) Text[Length++] = digits[--count];
  }

  constexpr std::string_view View() const { return std::string_view(Text, size_t(Length)); }
};

}  // namespace Types
