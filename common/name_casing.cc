// Name casing: classification of a text's letter case and re-casing of the
// name work buffer.
#include "name_casing.h"

#include "char_sets.h"
#include "namet.h"
#include "options.h"
#include "wide_chars.h"

namespace Name_Casing {

// Words start after '_' or '.', and a word's first letter never decides. ALL_LOWER_CASE needs no
// upper-case letter, even when there are no letters at all. Otherwise some later letter must
// decide: ALL_UPPER_CASE then needs no lower-case letter, and MIXED_CASE needs every first letter
// upper and every later one lower. "Abc_Def" gives MIXED_CASE, "ABC" ALL_UPPER_CASE, "A_B"
// UNKNOWN.
Casing_Kind Classify(std::string_view text) {
  bool all_lower = true;
  bool all_upper = true;
  bool mixed = true;
  bool decisive = false;
  bool after_separator = true;
  for (char c : text) {
    if (c == '_' || c == '.') {
      after_separator = true;
    } else if (Char_Sets::Is_Lower(c)) {
      all_upper = false;
      if (!after_separator) {
        decisive = true;
      } else {
        after_separator = false;
        mixed = false;
      }
    } else if (Char_Sets::Is_Upper(c)) {
      all_lower = false;
      if (!after_separator) {
        decisive = true;
        mixed = false;
      } else {
        after_separator = false;
      }
    }
  }
  if (all_lower) return Casing_Kind::ALL_LOWER_CASE;
  if (!decisive) return Casing_Kind::UNKNOWN;
  if (all_upper) return Casing_Kind::ALL_UPPER_CASE;
  if (mixed) return Casing_Kind::MIXED_CASE;
  return Casing_Kind::UNKNOWN;
}

void Apply_To_Buffer(Casing_Kind casing, Casing_Kind default_casing) {
  Casing_Kind applied = casing == Casing_Kind::UNKNOWN ? default_casing : casing;
  // The view starts at index 0, so its positions match the buffer's 1-based indexes.
  std::string_view text(Namet::Work_Buffer, size_t(Namet::Work_Length) + 1);
  bool after_separator = true;
  int32_t p = 1;
  while (p <= Namet::Work_Length) {
    char& c = Namet::Work_Buffer[p];
    unsigned char code = static_cast<unsigned char>(c);
    // An escape, '[' or, with upper-half encoding, a byte from 128 up begins a wide character; the
    // loop resumes at the p that Pass_Wide leaves, and the character counts as inside a word.
    if (code == 27 || c == '[' || (Options::Settings.Upper_Half_Encoding && code >= 128)) {
      Wide_Chars::Pass_Wide(text, p);
      after_separator = false;
      continue;
    }
    // Unlike Classify, any non-identifier character also starts a word.
    if (c == '_' || !Char_Sets::Identifier_Char[code]) {
      after_separator = true;
    } else if (Char_Sets::Is_Lower(c)) {
      if (applied == Casing_Kind::ALL_UPPER_CASE ||
          (applied == Casing_Kind::MIXED_CASE && after_separator)) {
        c = Char_Sets::Fold_Upper[code];
      }
      after_separator = false;
    } else if (Char_Sets::Is_Upper(c)) {
      if (applied == Casing_Kind::ALL_LOWER_CASE ||
          (applied == Casing_Kind::MIXED_CASE && !after_separator)) {
        c = Char_Sets::Fold_Lower[code];
      }
      after_separator = false;
    } else {
      after_separator = false;
    }
    p++;
  }
}

void Set_All_Upper() { Apply_To_Buffer(Casing_Kind::ALL_UPPER_CASE, Casing_Kind::MIXED_CASE); }

}  // namespace Name_Casing
