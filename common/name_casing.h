// Name casing: classifies the letter case of a text and re-cases the text
// of the name work buffer.
#pragma once

#include <cstdint>
#include <string_view>

namespace Name_Casing {

enum class Casing_Kind : uint8_t {
  ALL_UPPER_CASE = 0,
  ALL_LOWER_CASE = 1,
  MIXED_CASE = 2,
  UNKNOWN = 3,
};
static_assert(static_cast<int>(Casing_Kind::UNKNOWN) == 3);

Casing_Kind Classify(std::string_view text);

// Re-cases Namet::Work_Buffer in place; default_casing applies when casing
// is UNKNOWN.
void Apply_To_Buffer(Casing_Kind casing, Casing_Kind default_casing = Casing_Kind::MIXED_CASE);

void Set_All_Upper();

}  // namespace Name_Casing
