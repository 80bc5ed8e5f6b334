// Style switches: which layout and letter-case checks are on, with the
// parser of a switch text. All off after Reset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Style_Switches {

extern int32_t Indentation;       // 0 .. 9; 0 means no indentation check
extern int32_t Max_Line_Length;   // for switch m

// Whether the switch of a letter (a b c e f h i k l m n o p r s t) is on.
bool Is_On(char letter);

struct Set_Result {
  bool OK = false;
  int32_t Column = 0;  // the offending column, or the last column + 1
};

void Reset();
Set_Result Set(std::string_view text);
void Set_Default();
// The 32-character form: indentation digit, letters, then "M<length>" at the end.
std::string Save();

}  // namespace Style_Switches
