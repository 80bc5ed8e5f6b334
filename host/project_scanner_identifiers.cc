// Identifiers and reserved words of the project-file scanner.
#include "char_sets.h"
#include "errutil.h"
#include "namet.h"
#include "options.h"
#include "project_scanner.h"
#include "project_scanner_internal.h"
#include "snames.h"
#include "style_checks.h"

namespace Project_Scanner {

namespace {

using Tokens::Token_Kind;

// The name is built in the work buffer, whose writers drop what does not
// fit; a name that long stands on a line already reported as too long.
void Append_Name_Char(unsigned char c) {
  Namet::Append_Char(static_cast<char>(c));
  Accumulate_Checksum(c);
}

void Append_Name_Code(Types::Char_Code code) {
  Namet::Append_Encoded_Char(code);
  Accumulate_Checksum_Code(code);
}

unsigned char Lower_Fold(unsigned char c) {
  return static_cast<unsigned char>(Char_Sets::Fold_Lower[c]);
}

// A character decoded from an encoded sequence: an identifier character as
// its lower-case fold, any other code as it is, with a message unless the
// identifier set allows wide characters.
void Scan_Wide_Character() {
  Sinput::Position start = Tokens::Scan_Position;
  Wide_Chars::Read_Result wide = Read_Wide_At_Scan();
  if (wide.Error) {
    Illegal_Wide_Character();
    return;
  }
  if (wide.Code < 256 && Char_Sets::Identifier_Char[wide.Code]) {
    Append_Name_Code(Lower_Fold(static_cast<unsigned char>(wide.Code)));
    return;
  }
  Append_Name_Code(wide.Code);
  if (Options::Settings.Identifier_Set != 'w') {
    Errutil::Report_Error("wide character not allowed in identifier", start);
  }
}

bool Starts_Wide_Character(unsigned char c) {
  if (c == ESC) return Char_Sets::Identifier_Char[ESC];
  if (c == '[') return Char_At(Tokens::Scan_Position + 1) == '"';
  return c >= 128 && Options::Settings.Upper_Half_Encoding;
}

// An underline inside an identifier; False when it ends the identifier.
bool Scan_Underline() {
  Sinput::Position here = Tokens::Scan_Position;
  unsigned char next = Char_At(here + 1);
  Tokens::Scan_Position++;
  if (!Char_Sets::Identifier_Char[next]) {
    Errutil::Report_Error("identifier cannot end with underline", here);
    return false;
  }
  if (next == '_') {
    Errutil::Report_Error("two consecutive underlines not permitted", here);
  } else {
    Append_Name_Char('_');
  }
  return true;
}

// The characters after the first, up to the first that is no identifier
// character.
void Scan_Identifier_Rest() {
  for (;;) {
    unsigned char c = Scan_Char();
    if ((c >= 'a' && c <= 'z') || Is_Digit(c)) {
      Append_Name_Char(c);
      Tokens::Scan_Position++;
    } else if (c >= 'A' && c <= 'Z') {
      Append_Name_Char(static_cast<unsigned char>(c - 'A' + 'a'));
      Tokens::Scan_Position++;
    } else if (Starts_Wide_Character(c)) {
      Scan_Wide_Character();
    } else if (!Char_Sets::Identifier_Char[c] || c == '[') {
      return;
    } else if (c == '_') {
      if (!Scan_Underline()) return;
    } else if (c >= 128) {
      Append_Name_Code(Lower_Fold(c));
      Tokens::Scan_Position++;
    } else {
      return;
    }
  }
}

bool Is_Ada_95_Word(Namet::Name_Ref name) {
  return name == Snames::Name_Abstract || name == Snames::Name_Aliased ||
         name == Snames::Name_Protected || name == Snames::Name_Requeue ||
         name == Snames::Name_Tagged || name == Snames::Name_Until;
}

// Access, delta, digits and range right after an apostrophe are attributes.
bool Is_Attribute_Position(Token_Kind kind) {
  if (Tokens::Previous_Token != Token_Kind::TOK_APOSTROPHE) return false;
  return kind == Token_Kind::TOK_ACCESS || kind == Token_Kind::TOK_DELTA ||
         kind == Token_Kind::TOK_DIGITS || kind == Token_Kind::TOK_RANGE;
}

void Set_Reserved_Word(Token_Kind kind) {
  Tokens::Current_Token = kind;
  Tokens::Current_Token_Name = Namet::Null_Name;
  if (Options::Settings.Style_Checks_On && Char_At(Tokens::Token_Position) < '[' &&
      !Is_Attribute_Position(kind)) {
    Style_Checks::Check_Keyword_Casing();
  }
}

}  // namespace

void Scan_Identifier() {
  Namet::Work_Length = 0;
  unsigned char first = Scan_Char();
  if (Is_Letter(first) || first == '_') {
    Append_Name_Char(first == '_' ? first : static_cast<unsigned char>(first | 0x20));
    Tokens::Scan_Position++;
  }
  Scan_Identifier_Rest();
  Namet::Name_Ref name = Namet::Lookup_Or_Enter();
  Tokens::Current_Token_Name = name;
  uint8_t flag = Namet::Flag_Byte_Of(name);
  bool reserved = flag != 0 && flag < static_cast<uint8_t>(Token_Kind::NO_TOKEN);
  if (reserved && !(Is_Ada_95_Word(name) && !Options::Settings.Ada_95_Mode)) {
    Set_Reserved_Word(static_cast<Token_Kind>(flag));
    return;
  }
  Tokens::Current_Token = Token_Kind::TOK_IDENTIFIER;
  After_Scan();
}

}  // namespace Project_Scanner
