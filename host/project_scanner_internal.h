// Shared by the source files of the project-file scanner: the text being
// scanned, bounded character access, and the readers of each construct.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "sinput.h"
#include "tokens.h"
#include "types.h"
#include "wide_chars.h"

namespace Project_Scanner {

inline constexpr unsigned char HT = 9;
inline constexpr unsigned char LF = 10;
inline constexpr unsigned char CR = 13;
inline constexpr unsigned char EOF_Char = static_cast<unsigned char>(Sinput::End_Of_File_Char);
inline constexpr unsigned char ESC = 27;
inline constexpr unsigned char DEL = 127;

// The text of the file being scanned and its bounds, taken from Sinput at the
// start of every token (a restored scan state may have changed the file).
extern Sinput::Source_Text Scan_Text;
extern Sinput::Position Scan_First;
extern Sinput::Position Scan_Last;

void Refresh_Scan_Text();

// The character at p; the end-of-file character for any position outside the
// text, so that no look-ahead can read past it.
inline unsigned char Char_At(Sinput::Position p) {
  if (p < Scan_First || p > Scan_Last) return EOF_Char;
  return static_cast<unsigned char>(Scan_Text[p]);
}

inline unsigned char Scan_Char() { return Char_At(Tokens::Scan_Position); }

inline bool Is_Line_Terminator(unsigned char c) { return c >= LF && c <= CR; }
inline bool Is_Control(unsigned char c) { return c < ' ' || c == DEL; }
inline bool Is_Digit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool Is_Letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The end-of-file character that closes the text, as opposed to one inside it.
inline bool Is_Text_End(Sinput::Position p) {
  return p >= Scan_Last;
}

inline constexpr std::array<uint32_t, 256> Crc_Table = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// Every character of a token goes into the checksum; it is called once
// per character, so it is inline.
inline void Accumulate_Checksum(unsigned char c) {
  Tokens::Checksum = Crc_Table[(Tokens::Checksum ^ c) & 0xFF] ^ (Tokens::Checksum >> 8);
}
void Accumulate_Checksum_Code(Types::Char_Code code);

// Decodes one wide character at the scan position by the encoding method in
// force and moves the scan position past it (on a malformed sequence: to the
// character that broke it).
Wide_Chars::Read_Result Read_Wide_At_Scan();

// "illegal character" at the scan position, which moves one character on.
void Illegal_Character();
// The illegal wide character message at the scan position, which moves one
// character on unless it is at a line end.
void Illegal_Wide_Character();

// The readers; each starts at the construct's first character with the
// token position set, and leaves the token in the current-token state.
void Scan_Identifier();
void Scan_Numeric_Literal();
void Scan_String_Literal(unsigned char delimiter);
void Scan_Apostrophe();

// The two warnings of an obsolescent replacement character, at the scan
// position, when obsolescence warnings are on.
void Obsolescent_Character(std::string_view warning, std::string_view continuation);

}  // namespace Project_Scanner
