// Style switches and their parser.
#include "style_switches.h"

#include "options.h"

namespace Style_Switches {

int32_t Indentation = 0;
int32_t Max_Line_Length = 0;

namespace {

// The switch letters, in the order Save writes them.
constexpr std::string_view Letters = "abcefhiklmnoprst";
// One flag per letter of Letters, at that letter's index.
bool Switches[Letters.size()];

int Index_Of(char letter) {
  size_t index = Letters.find(letter);
  return index == std::string_view::npos ? -1 : int(index);
}

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool Is_On(char letter) {
  int index = Index_Of(letter);
  return index >= 0 && Switches[index];
}

void Reset() {
  Indentation = 0;
  Max_Line_Length = 0;
  for (bool& s : Switches) s = false;
}

// Spaces are skipped. Columns count from 1, and an error returns the first bad column, leaving
// earlier switches set. Only full success turns on Style_Checks_On.
Set_Result Set(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    int32_t column = int32_t(i) + 1;
    i++;
    if (c == ' ') continue;
    if (c >= '1' && c <= '9') {
      Indentation = c - '0';
    } else if (c == 'M') {
      // An 'M' with no digit after it reports the column after the 'M'.
      if (i >= text.size() || !Is_Digit(text[i])) return {false, column + 1};
      int32_t value = 0;
      while (i < text.size() && Is_Digit(text[i])) {
        value = value * 10 + (text[i] - '0');
        // Example: in "M40000" the value passes 32767 at the last digit, so column 6 is returned.
        if (value > 32767) return {false, int32_t(i) + 1};
        i++;
      }
      Max_Line_Length = value;
      // "M0" sets the length but leaves switch m off.
      if (value != 0) Switches[Index_Of('m')] = true;
    } else if (c == 'm') {
      Switches[Index_Of('m')] = true;
      Max_Line_Length = 79;
    } else if (Index_Of(c) >= 0) {
      Switches[Index_Of(c)] = true;
    } else {
      return {false, column};
    }
  }
  Options::Settings.Style_Checks_On = true;
  return {true, int32_t(text.size()) + 1};
}

void Set_Default() {
  Reset();
  // The default turns on indentation 3 and every letter but o; its 'm' sets length 79.
  Set("3abcefhiklmnprst");
}

// Indentation and letters fill from the left, and "M<length>" is right-aligned in the 32
// characters, so letter m also appears among the letters.
std::string Save() {
  std::string result(32, ' ');
  size_t p = 0;
  if (Indentation != 0) result[p++] = char('0' + Indentation);
  for (size_t i = 0; i < Letters.size(); i++) {
    if (Switches[i]) result[p++] = Letters[i];
  }
  if (Is_On('m')) {
    std::string digits = "M" + std::to_string(Max_Line_Length);
    result.replace(32 - digits.size(), digits.size(), digits);
  }
  return result;
}

}  // namespace Style_Switches
