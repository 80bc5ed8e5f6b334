// Wide characters: reading, writing and skipping character codes above 255
// written in a text by the encoding method of Options::Settings.Wide_Encoding.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "types.h"

namespace Wide_Chars {

enum class Encoding_Method : uint8_t {
  WC_HEX_ESCAPE = 1,
  WC_UPPER_HALF = 2,
  WC_SHIFT_JIS = 3,
  WC_EUC = 4,
  WC_UTF8 = 5,
  WC_BRACKETS = 6,
};

struct Read_Result {
  Types::Char_Code Code = 0;
  bool Error = false;
};

// Positions index the text directly: text[position] is the character at
// position, so a 1-based buffer is passed with its unused slot 0. Reading
// past the end of the text sees a NUL, which breaks any sequence.

// Decodes one character from position and leaves position after it; a
// malformed sequence gives code 0, the error flag, and position on the
// character that broke the form.
Read_Result Read_Wide(std::string_view text, int32_t& position);

// Writes the encoded form of code from position + 1 on and leaves position
// on the last character written; characters that do not fit in text are
// dropped (position then stays on the last one that fitted).
void Store_Wide(Types::Char_Code code, std::span<char> text, int32_t& position);

// Steps position over one encoded character. A sequence that does not decode
// is stepped over by its first character only.
void Pass_Wide(std::string_view text, int32_t& position);

bool Is_Wide_Start(std::string_view text, int32_t position);

// The bracket notation of a character code as a project file writes it:
// '["', the code in upper-case hexadecimal digits, '"]'; two digits for a
// code below 256, four (of its low 16 bits) for one above.
std::string Bracket_Notation(Types::Char_Code code);

constexpr int32_t Longest_Sequence() { return 8; }

}  // namespace Wide_Chars
