// Wide characters in the encoding method of Options::Settings.Wide_Encoding.
#include "wide_chars.h"

#include "options.h"

namespace Wide_Chars {

namespace {

// This byte opens a hex-escape sequence, both when reading and when writing.
constexpr unsigned char ESC = 27;

// Positions outside the text read as 0, so reading past the end fails any expected character or
// hex digit instead of indexing out of range.
unsigned char At(std::string_view text, int32_t position) {
  if (position < 0 || size_t(position) >= text.size()) return 0;
  return static_cast<unsigned char>(text[size_t(position)]);
}

int Hex_Digit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A reader that takes one character at a time and remembers the first that
// broke the expected form.
struct Reader {
  // The position is a reference to the caller's position, so each Next moves the caller's index
  // directly.
  std::string_view text;
  int32_t& position;
  // Once set, failed stays set. Every later step checks it first and does nothing.
  bool failed = false;

  // The position advances even past the end of the text, where At yields 0.
  unsigned char Next() { return At(text, position++); }

  // Takes c when it is the expected character; otherwise fails and leaves
  // the position on the character that broke the form.
  bool Expect(unsigned char expected) {
    if (failed) return false;
    if (Next() == expected) return true;
    Fail();
    return false;
  }

  // The position steps back only on the first failure, so it ends on the byte that broke the form.
  void Fail() {
    if (!failed) position--;
    failed = true;
  }

  // Adds `count` hexadecimal digits to value.
  void Hex_Digits(int count, uint32_t& value) {
    for (int i = 0; i < count && !failed; i++) {
      int digit = Hex_Digit(Next());
      if (digit < 0) {
        Fail();
      } else {
        value = value * 16 + uint32_t(digit);
      }
    }
  }

  // Only a 10xxxxxx byte is taken, adding its low six bits. Anything else fails and leaves the
  // position on that byte.
  void Continuation(uint32_t& value) {
    if (failed) return;
    unsigned char c = Next();
    if ((c & 0xC0) != 0x80) {
      Fail();
    } else {
      value = (value << 6) | (c & 0x3F);
    }
  }
};

// This packs the two converted bytes into one 16-bit code, first byte high. Store_Wide uses
// Shift_Jis_Of_Jis for the opposite direction.
uint32_t Jis_Of_Shift_Jis(unsigned char s1, unsigned char s2) {
  uint32_t j1 = uint32_t(s1 - (s1 <= 0x9F ? 0x70 : 0xB0)) << 1;
  uint32_t j2;
  if (s2 < 0x9F) {
    j1 -= 1;
    j2 = uint32_t(s2 - 0x1F - (s2 >= 0x7F ? 1 : 0));
  } else {
    j2 = uint32_t(s2 - 0x7E);
  }
  return ((j1 & 0xFF) << 8) | (j2 & 0xFF);
}

void Shift_Jis_Of_Jis(uint32_t code, unsigned char& s1, unsigned char& s2) {
  uint32_t j1 = (code >> 8) & 0xFF;
  uint32_t j2 = code & 0xFF;
  s1 = static_cast<unsigned char>(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
  if ((j1 & 1) != 0) {
    s2 = static_cast<unsigned char>(j2 + (j2 <= 0x5F ? 0x1F : 0x20));
  } else {
    s2 = static_cast<unsigned char>(j2 + 0x7E);
  }
}

// c1 has already been consumed. When it does not start a sequence under the current method, it is
// returned as a plain character with no error.
Read_Result Decode(Reader& reader, unsigned char c1) {
  uint32_t value = 0;
  switch (Options::Settings.Wide_Encoding) {
    case Encoding_Method::WC_BRACKETS:
      if (c1 != '[') return {c1, false};
      reader.Expect('"');
      reader.Hex_Digits(2, value);
      // The next byte is peeked without being consumed: a quote after two digits ends the code,
      // otherwise two more digits follow, so ["41"] gives 0x41 and ["2345"] gives 0x2345.
      if (!reader.failed && At(reader.text, reader.position) != '"') reader.Hex_Digits(2, value);
      reader.Expect('"');
      reader.Expect(']');
      break;
    case Encoding_Method::WC_HEX_ESCAPE:
      if (c1 != ESC) return {c1, false};
      reader.Hex_Digits(4, value);
      break;
    case Encoding_Method::WC_UPPER_HALF:
      if (c1 < 128) return {c1, false};
      value = uint32_t(c1) * 256 + reader.Next();
      break;
    case Encoding_Method::WC_SHIFT_JIS:
      if (c1 < 128) return {c1, false};
      value = Jis_Of_Shift_Jis(c1, reader.Next());
      break;
    case Encoding_Method::WC_EUC:
      if (c1 < 128) return {c1, false};
      value = ((c1 & 0x7Fu) << 8) | (reader.Next() & 0x7Fu);
      break;
    case Encoding_Method::WC_UTF8:
      if (c1 < 128) return {c1, false};
      if ((c1 & 0xE0) == 0xC0) {
        value = c1 & 0x1Fu;
        reader.Continuation(value);
      } else if ((c1 & 0xF0) == 0xE0) {
        value = c1 & 0x0Fu;
        reader.Continuation(value);
        reader.Continuation(value);
      } else {
        // Only two- and three-byte UTF-8 leads are accepted. Any other lead fails, and the
        // position is put back on the lead byte.
        reader.failed = true;
        reader.position--;
      }
      break;
  }
  // On any failure, code 0 is returned with Error set. Otherwise the result keeps only the low 16
  // bits.
  if (reader.failed) return {0, true};
  return {Types::Char_Code(value & 0xFFFF), false};
}

// Writes one character after position, when it fits.
void Put(std::span<char> text, int32_t& position, uint32_t c) {
  if (position + 1 < 0 || size_t(position + 1) >= text.size()) return;
  position++;
  text[size_t(position)] = static_cast<char>(static_cast<unsigned char>(c));
}

// The low 4 * count bits of code as count upper-case hexadecimal digits.
std::string Upper_Hex(uint32_t code, int count) {
  constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (int shift = 4 * (count - 1); shift >= 0; shift -= 4) text += Digits[(code >> shift) & 0xF];
  return text;
}

void Put_Hex4(std::span<char> text, int32_t& position, uint32_t code) {
  for (char digit : Upper_Hex(code, 4)) Put(text, position, static_cast<unsigned char>(digit));
}

}  // namespace

// Codes below 256 use two digits, all others four, so 0x3B1 becomes ["03B1"].
std::string Bracket_Notation(Types::Char_Code code) {
  return "[\"" + Upper_Hex(code, code < 256 ? 2 : 4) + "\"]";
}

Read_Result Read_Wide(std::string_view text, int32_t& position) {
  Reader reader{text, position};
  unsigned char c1 = reader.Next();
  return Decode(reader, c1);
}

// Under UTF-8, codes below 0x800 take two bytes and others three. For example, 0xE9 is written as
// 0xC3 0xA9. Bracket and hex-escape methods write codes below 256 as a single raw byte.
void Store_Wide(Types::Char_Code code, std::span<char> text, int32_t& position) {
  uint32_t c = code;
  switch (Options::Settings.Wide_Encoding) {
    case Encoding_Method::WC_BRACKETS:
      if (c < 256) return Put(text, position, c);
      for (char part : Bracket_Notation(c)) Put(text, position, static_cast<unsigned char>(part));
      return;
    case Encoding_Method::WC_HEX_ESCAPE:
      if (c < 256) return Put(text, position, c);
      Put(text, position, ESC);
      Put_Hex4(text, position, c);
      return;
    case Encoding_Method::WC_UPPER_HALF:
      if (c < 128) return Put(text, position, c);
      Put(text, position, c >> 8);
      Put(text, position, c & 0xFF);
      return;
    case Encoding_Method::WC_SHIFT_JIS: {
      if (c < 128) return Put(text, position, c);
      unsigned char s1, s2;
      Shift_Jis_Of_Jis(c, s1, s2);
      Put(text, position, s1);
      Put(text, position, s2);
      return;
    }
    case Encoding_Method::WC_EUC:
      if (c < 128) return Put(text, position, c);
      Put(text, position, (c >> 8) | 0x80);
      Put(text, position, (c & 0xFF) | 0x80);
      return;
    case Encoding_Method::WC_UTF8:
      if (c < 0x80) return Put(text, position, c);
      if (c < 0x800) {
        Put(text, position, 0xC0 | (c >> 6));
      } else {
        Put(text, position, 0xE0 | (c >> 12));
        Put(text, position, 0x80 | ((c >> 6) & 0x3F));
      }
      Put(text, position, 0x80 | (c & 0x3F));
      return;
  }
}

// A malformed sequence is skipped by exactly one byte, so repeated calls always advance.
void Pass_Wide(std::string_view text, int32_t& position) {
  int32_t start = position;
  if (Read_Wide(text, position).Error) position = start + 1;
}

bool Is_Wide_Start(std::string_view text, int32_t position) {
  unsigned char c = At(text, position);
  switch (Options::Settings.Wide_Encoding) {
    case Encoding_Method::WC_HEX_ESCAPE:
      return c == ESC;
    case Encoding_Method::WC_BRACKETS:
      // A bracket start needs '[' then '"' then a non-quote byte, so the text [" followed by
      // another quote is not treated as a wide character.
      return c == '[' && At(text, position + 1) == '"' && At(text, position + 2) != '"';
    default:
      return c >= 128;
  }
}

}  // namespace Wide_Chars
