// Numeric, string and character literals of the project-file scanner, and
// the project step that names every string literal by its text.
#include <string_view>

#include "char_sets.h"
#include "err_vars.h"
#include "errutil.h"
#include "namet.h"
#include "options.h"
#include "project_scanner.h"
#include "project_scanner_internal.h"
#include "snames.h"
#include "stringt.h"
#include "style_checks.h"
#include "uintp.h"
#include "urealp.h"
#include "wide_chars.h"

namespace Project_Scanner {

namespace {

using Tokens::Token_Kind;

// An integer literal whose exponent is above this keeps no value: nothing
// reads it, and raising to a huge power would not end in useful time.
constexpr int32_t Max_Computed_Exponent = 4096;

// A run of digits with more significant digits than this keeps no value.
// Nothing reads the value of a literal that long, and each digit folded
// into it costs time in proportion to the value's size, so the whole run
// would cost the square of its length.
constexpr int32_t Max_Value_Digits = 1000;

// The value of a run of digits in a base. Digits are gathered in a machine
// integer and folded into the universal value in groups, and each fold gives
// back the table space of the value it replaces. Past Max_Value_Digits
// significant digits the value is given up and the table space returned;
// the remaining digits are only counted past.
class Digit_Value {
 public:
  explicit Digit_Value(int32_t base) : base_(base), mark_(Uintp::Mark()) {}

  void Add(int32_t digit) {
    if (too_long_) return;
    if (digit != 0 || significant_ > 0) significant_++;
    if (significant_ > Max_Value_Digits) {
      too_long_ = true;
      Uintp::Release(mark_);
      return;
    }
    if (pending_scale_ >= (1 << 20)) Fold();
    pending_ = pending_ * base_ + digit;
    pending_scale_ *= base_;
  }

  // The value, or Uintp::No_Uint when the run was too long to keep one.
  Uintp::Uint Value() {
    if (too_long_) return Uintp::No_Uint;
    Fold();
    return value_;
  }

  int32_t Base() const { return base_; }

 private:
  void Fold() {
    if (pending_scale_ == 1) return;
    Uintp::Uint folded = Uintp::Sum_Int(Uintp::Product_Int_Right(value_, pending_scale_), pending_);
    value_ = Uintp::Release_Keeping(mark_, folded);
    pending_ = 0;
    pending_scale_ = 1;
  }

  int32_t base_;
  Uintp::Save_Mark mark_;
  Uintp::Uint value_ = Uintp::Uint_0;
  int32_t pending_ = 0;
  int32_t pending_scale_ = 1;
  int32_t significant_ = 0;
  bool too_long_ = false;
};

int32_t Extended_Digit_Value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Is_Literal_Digit(unsigned char c, bool extended) {
  return extended ? Extended_Digit_Value(c) >= 0 : Is_Digit(c);
}

// digits ::= digit {[_] digit}, or extended digits in a based literal. Each
// digit goes into value; fraction_digits, when given, counts them. True when
// a digit was expected and missing (reported at the character found).
bool Scan_Digits(Digit_Value& value, bool extended, int32_t* fraction_digits) {
  std::string_view expected = extended ? "extended digit expected" : "digit expected";
  if (!Is_Literal_Digit(Scan_Char(), extended)) {
    Errutil::Report_Error(expected, Tokens::Scan_Position);
    return true;
  }
  for (;;) {
    int32_t digit = Extended_Digit_Value(Scan_Char());
    if (digit >= value.Base()) Errutil::Report_Error("digit '>= base", Tokens::Scan_Position);
    value.Add(digit);
    if (fraction_digits != nullptr) ++*fraction_digits;
    Tokens::Scan_Position++;
    if (Scan_Char() == '_') {
      Tokens::Scan_Position++;
      while (Scan_Char() == '_') {
        Errutil::Report_Error("two consecutive underlines not permitted", Tokens::Scan_Position);
        Tokens::Scan_Position++;
      }
      if (!Is_Literal_Digit(Scan_Char(), extended)) {
        Errutil::Report_Error(expected, Tokens::Scan_Position);
        return true;
      }
    } else if (!Is_Literal_Digit(Scan_Char(), extended)) {
      return false;
    }
  }
}

struct Literal_Parts {
  bool Point = false;
  int32_t Fraction_Digits = 0;
};

bool At_Point() { return Scan_Char() == '.' && Char_At(Tokens::Scan_Position + 1) != '.'; }

// The points of a real literal and the digits after each. In a based
// literal a missing extended digit ends the based part: True then.
bool Scan_Fraction(Digit_Value& value, bool extended, Literal_Parts& parts) {
  while (At_Point()) {
    Sinput::Position point = Tokens::Scan_Position;
    if (parts.Point) Errutil::Report_Error("duplicate point ignored", point);
    parts.Point = true;
    Tokens::Scan_Position++;
    if (Is_Literal_Digit(Scan_Char(), extended)) {
      bool broken = Scan_Digits(value, extended, &parts.Fraction_Digits);
      if (broken && extended) return true;
    } else {
      Errutil::Report_Error("real literal cannot end with point", point);
    }
  }
  return false;
}

bool At_Based_Delimiter() {
  unsigned char c = Scan_Char();
  if (c == '#') return true;
  if (c != ':') return false;
  unsigned char next = Char_At(Tokens::Scan_Position + 1);
  return next == '.' || Is_Digit(next) || Is_Letter(next);
}

// The part of a based literal from its opening delimiter on; gives the base.
int32_t Scan_Based_Part(Digit_Value& base_value, Uintp::Uint& value, Literal_Parts& parts) {
  unsigned char delimiter = Scan_Char();
  if (delimiter == ':') {
    Obsolescent_Character("use of \":\" is an obsolescent feature ('R'M 'J.2(3))?",
                          "\\use \"'#\" instead?");
  }
  Uintp::Uint written_base = base_value.Value();
  int32_t base = 16;
  if (written_base == Uintp::No_Uint || Uintp::Less_Int(written_base, 2) ||
      Uintp::Greater_Int(written_base, 16)) {
    Errutil::Report_Error("base not 2-16", Tokens::Token_Position);
  } else {
    base = Uintp::To_Integer(written_base);
  }
  Tokens::Scan_Position++;
  Digit_Value based(base);
  // A character that is no extended digit where one is expected ends the
  // based part where it stands.
  bool broken = Scan_Digits(based, true, nullptr) || Scan_Fraction(based, true, parts);
  value = based.Value();
  if (broken) return base;
  unsigned char c = Scan_Char();
  if (c == delimiter) {
    Tokens::Scan_Position++;
  } else if (c == '#' || c == ':') {
    Errutil::Report_Error("based number delimiters must match", Tokens::Scan_Position);
    Tokens::Scan_Position++;
  } else if (!Char_Sets::Identifier_Char[c]) {
    Errutil::Report_Error(delimiter == '#' ? "missing '#" : "missing ':", Tokens::Scan_Position);
  } else {
    Errutil::Report_Error("extended digit expected", Tokens::Scan_Position);
  }
  return base;
}

// exponent ::= E [+] digits | E - digits; gives the exponent's value.
Uintp::Uint Scan_Exponent(bool point) {
  unsigned char c = Scan_Char();
  if (c != 'e' && c != 'E') return Uintp::Uint_0;
  Tokens::Scan_Position++;
  bool negative = false;
  if (Scan_Char() == '+') {
    Tokens::Scan_Position++;
  } else if (Scan_Char() == '-') {
    if (point) {
      negative = true;
    } else {
      Errutil::Report_Error("negative exponent not allowed for integer literal",
                            Tokens::Scan_Position);
    }
    Tokens::Scan_Position++;
  }
  Digit_Value exponent(10);
  Scan_Digits(exponent, false, nullptr);
  Uintp::Uint value = exponent.Value();
  return negative && value != Uintp::No_Uint ? Uintp::Negated(value) : value;
}

Uintp::Uint Integer_Value(Uintp::Uint value, int32_t base, Uintp::Uint scale) {
  if (value == Uintp::No_Uint || scale == Uintp::No_Uint) return Uintp::No_Uint;
  if (Uintp::Equal_Int(scale, 0)) return value;
  bool no_value_wanted =
      Options::Settings.Operating_Mode == Options::Operating_Mode_Kind::CHECK_SYNTAX ||
      Err_Vars::Serious_Error_Count > 0;
  if (no_value_wanted && !Options::Settings.Try_Semantics) return Uintp::No_Uint;
  if (Uintp::Greater_Int(scale, Max_Computed_Exponent)) return Uintp::No_Uint;
  return Uintp::Product(value, Uintp::Power_Ints(base, Uintp::To_Integer(scale)));
}

}  // namespace

void Scan_Numeric_Literal() {
  Digit_Value decimal(10);
  Literal_Parts parts;
  Scan_Digits(decimal, false, nullptr);
  Scan_Fraction(decimal, false, parts);
  int32_t base = 10;
  Uintp::Uint value;
  if (!parts.Point && At_Based_Delimiter()) {
    base = Scan_Based_Part(decimal, value, parts);
  } else {
    value = decimal.Value();
  }
  Uintp::Uint scale = Scan_Exponent(parts.Point);
  if (scale != Uintp::No_Uint) scale = Uintp::Difference_Int(scale, parts.Fraction_Digits);
  for (Sinput::Position p = Tokens::Token_Position; p < Tokens::Scan_Position; p++) {
    Accumulate_Checksum(Char_At(p));
  }
  if (parts.Point) {
    Tokens::Current_Token = Token_Kind::TOK_REAL_LITERAL;
    Tokens::Real_Literal_Value = value == Uintp::No_Uint || scale == Uintp::No_Uint
                                     ? Urealp::No_Ureal
                                     : Urealp::From_Parts(value, Uintp::Negated(scale), base, false);
  } else {
    Tokens::Current_Token = Token_Kind::TOK_INTEGER_LITERAL;
    Tokens::Integer_Literal_Value = Integer_Value(value, base, scale);
  }
}

namespace {

// The characters of the string literal being built that were stored one for
// one from the characters just before the scan position; only those can be
// given back to the scan.
int32_t Plain_Tail = 0;

void Store_Plain(unsigned char c) {
  Stringt::Add_String_Char(c);
  Accumulate_Checksum(c);
  Tokens::Scan_Position++;
  Plain_Tail++;
}

void Give_Back() {
  Stringt::Drop_Last_Char();
  Tokens::Scan_Position--;
  Plain_Tail--;
}

unsigned char Last_Plain() { return Plain_Tail > 0 ? Char_At(Tokens::Scan_Position - 1) : 0; }

// A literal that meets a line end, or the end of the text, before its
// closing delimiter.
void End_Unterminated_String(unsigned char delimiter) {
  while (Last_Plain() == ' ' || Last_Plain() == '&') Give_Back();
  if (delimiter != '\'' && Last_Plain() == '\'') {
    Stringt::Drop_Last_Char();
    Errutil::Report_Error("incorrect string terminator character", Tokens::Scan_Position - 1);
    return;
  }
  if (Last_Plain() == ';') {
    Give_Back();
    if (Last_Plain() == ')') Give_Back();
  }
  Errutil::Report_Error("missing string quote", Tokens::Scan_Position);
}

bool Starts_Wide_In_String(unsigned char c) {
  if (c == ESC) return Options::Settings.Wide_Encoding == Wide_Chars::Encoding_Method::WC_HEX_ESCAPE;
  if (c == '[') {
    return Char_At(Tokens::Scan_Position + 1) == '"' &&
           Char_Sets::Identifier_Char[Char_At(Tokens::Scan_Position + 2)];
  }
  return c >= 128 && Options::Settings.Upper_Half_Encoding;
}

// The messages of a character that may not stand in a string as it is.
void Check_String_Char(Types::Char_Code code, Sinput::Position here) {
  if (code == HT) {
    Errutil::Report_Error("horizontal tab not allowed in string", here);
  } else if (code < 256 && Is_Control(static_cast<unsigned char>(code))) {
    Errutil::Report_Error("control character not allowed in string", here);
  } else if (code >= 128 && code < 256 && Options::Settings.Config.Ada_83_Mode) {
    Errutil::Report_Error("(Ada 83) upper half character not allowed", here);
  }
}

// A character given by its code gets the checks of the same character typed
// raw: a line end or tab written as a code would otherwise reach the text.
void Store_Wide_In_String() {
  Sinput::Position start = Tokens::Scan_Position;
  Wide_Chars::Read_Result wide = Read_Wide_At_Scan();
  Plain_Tail = 0;
  if (wide.Error) {
    Illegal_Wide_Character();
    Stringt::Add_String_Char(' ');
    return;
  }
  Check_String_Char(wide.Code, start);
  Stringt::Add_String_Char(wide.Code);
  Accumulate_Checksum_Code(wide.Code);
  if (wide.Code > 255) Tokens::Wide_Character_Found = true;
}

void Store_Checked(unsigned char c) {
  Check_String_Char(c, Tokens::Scan_Position);
  Store_Plain(c);
}

struct Operator_Symbol {
  std::string_view Text;
  Namet::Name_Ref Name;
};

constexpr Operator_Symbol Operator_Symbols[] = {
    {"&", Snames::Name_Op_Concat}, {"*", Snames::Name_Op_Multiply},
    {"+", Snames::Name_Op_Add},    {"-", Snames::Name_Op_Subtract},
    {"/", Snames::Name_Op_Divide}, {"<", Snames::Name_Op_Lt},
    {"=", Snames::Name_Op_Eq},     {">", Snames::Name_Op_Gt},
    {"**", Snames::Name_Op_Expon}, {"/=", Snames::Name_Op_Ne},
    {"<=", Snames::Name_Op_Le},    {">=", Snames::Name_Op_Ge},
    {"or", Snames::Name_Op_Or},    {"and", Snames::Name_Op_And},
    {"abs", Snames::Name_Op_Abs},  {"mod", Snames::Name_Op_Mod},
    {"not", Snames::Name_Op_Not},  {"rem", Snames::Name_Op_Rem},
    {"xor", Snames::Name_Op_Xor},
};

// The operator a string literal names, or Null_Name.
Namet::Name_Ref Operator_Name_Of(Stringt::String_Ref s) {
  int32_t length = Stringt::Length_Of(s);
  if (length < 1 || length > 3) return Namet::Null_Name;
  char text[3];
  for (int32_t j = 1; j <= length; j++) {
    Types::Char_Code code = Stringt::Char_At(s, j);
    if (code >= 128) return Namet::Null_Name;
    char c = static_cast<char>(code);
    text[j - 1] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  std::string_view written(text, size_t(length));
  for (const Operator_Symbol& op : Operator_Symbols) {
    if (op.Text == written) return op.Name;
  }
  return Namet::Null_Name;
}

}  // namespace

void Scan_String_Literal(unsigned char delimiter) {
  Tokens::Scan_Position++;
  Stringt::Begin_String();
  Plain_Tail = 0;
  for (;;) {
    unsigned char c = Scan_Char();
    if (c == delimiter) {
      if (Char_At(Tokens::Scan_Position + 1) != delimiter) {
        Tokens::Scan_Position++;
        break;
      }
      Stringt::Add_String_Char(c);
      Tokens::Scan_Position += 2;
      Plain_Tail = 0;
    } else if (Is_Line_Terminator(c) || (c == EOF_Char && Is_Text_End(Tokens::Scan_Position))) {
      End_Unterminated_String(delimiter);
      break;
    } else if (c == '"' && delimiter == '%') {
      Errutil::Report_Error("quote not allowed in percent delimited string", Tokens::Scan_Position);
      Store_Plain(c);
    } else if (Starts_Wide_In_String(c)) {
      Store_Wide_In_String();
    } else {
      Store_Checked(c);
    }
  }
  Tokens::Literal_String_Ref = Stringt::Finish_String();
  Namet::Name_Ref op = Operator_Name_Of(Tokens::Literal_String_Ref);
  if (op != Namet::Null_Name) {
    Tokens::Current_Token = Token_Kind::TOK_OPERATOR_SYMBOL;
    Tokens::Current_Token_Name = op;
  } else {
    Tokens::Current_Token = Token_Kind::TOK_STRING_LITERAL;
  }
}

namespace {

bool Follows_Name_Or_Literal() {
  Token_Kind previous = Tokens::Previous_Token;
  return previous == Token_Kind::TOK_IDENTIFIER || previous == Token_Kind::TOK_RIGHT_PAREN ||
         previous == Token_Kind::TOK_ALL || previous == Token_Kind::TOK_PROJECT ||
         previous <= Token_Kind::TOK_OPERATOR_SYMBOL;
}

bool Starts_Wide_After_Apostrophe(unsigned char c) {
  if (c == ESC) return Options::Settings.Wide_Encoding == Wide_Chars::Encoding_Method::WC_HEX_ESCAPE;
  if (c == '[') return Char_At(Tokens::Scan_Position + 1) == '"';
  return c >= 128 && Options::Settings.Upper_Half_Encoding;
}

void Set_Apostrophe() {
  Accumulate_Checksum('\'');
  Tokens::Scan_Position++;
  Tokens::Current_Token = Token_Kind::TOK_APOSTROPHE;
  if (Options::Settings.Style_Checks_On) Style_Checks::Check_Apostrophe();
}

// A character literal written as an encoded wide character; the scan
// position is on its first character.
Types::Char_Code Scan_Wide_Char_Literal() {
  Wide_Chars::Read_Result wide = Read_Wide_At_Scan();
  if (wide.Error) Illegal_Wide_Character();
  if (Scan_Char() == '\'') {
    Tokens::Scan_Position++;
  } else {
    Errutil::Report_Error("missing apostrophe", Tokens::Scan_Position);
  }
  return wide.Code;
}

// A character literal of one written character; the scan position is on it.
Types::Char_Code Scan_Plain_Char_Literal() {
  unsigned char c = Scan_Char();
  if (Is_Control(c) || (c >= 128 && Options::Settings.Config.Ada_83_Mode)) {
    Errutil::Report_Error("illegal character", Tokens::Scan_Position);
  }
  // A line end stays for the scanner, which records the line it starts.
  if (!Is_Line_Terminator(c)) Tokens::Scan_Position += 2;
  return c;
}

}  // namespace

void Scan_Apostrophe() {
  if (Follows_Name_Or_Literal()) {
    Set_Apostrophe();
    return;
  }
  Sinput::Position apostrophe = Tokens::Scan_Position;
  unsigned char c = Char_At(apostrophe + 1);
  Types::Char_Code code;
  Tokens::Scan_Position++;
  if (Starts_Wide_After_Apostrophe(c)) {
    code = Scan_Wide_Char_Literal();
  } else if (Char_At(apostrophe + 2) != '\'') {
    Tokens::Scan_Position = apostrophe;
    if (Tokens::Previous_Token == Token_Kind::TOK_RANGE) {
      Set_Apostrophe();
      return;
    }
    Errutil::Report_Error("strings are delimited by double quote character", apostrophe);
    Scan_String_Literal('\'');
    After_Scan();
    return;
  } else {
    code = Scan_Plain_Char_Literal();
  }
  Tokens::Current_Token = Token_Kind::TOK_CHAR_LITERAL;
  Tokens::Char_Literal_Code = code;
  Accumulate_Checksum_Code(code);
  Namet::Load_Char_Literal(code);
  Tokens::Current_Token_Name = Namet::Lookup_Or_Enter();
  After_Scan();
}

namespace {

// A code above 255 cannot stand in a name; it is written in the bracket
// notation in which such a code is written in a literal.
void Append_Bracketed_Code(Types::Char_Code code) { Namet::Append_Text(Wide_Chars::Bracket_Notation(code)); }

}  // namespace

void After_Scan() {
  Token_Kind token = Tokens::Current_Token;
  if (token != Token_Kind::TOK_STRING_LITERAL && token != Token_Kind::TOK_OPERATOR_SYMBOL) return;
  Tokens::Current_Token = Token_Kind::TOK_STRING_LITERAL;
  Stringt::String_Ref s = Tokens::Literal_String_Ref;
  int32_t length = Stringt::Length_Of(s);
  bool wide = false;
  Namet::Work_Length = 0;
  for (int32_t j = 1; j <= length; j++) {
    Types::Char_Code code = Stringt::Char_At(s, j);
    if (code > 255) {
      wide = true;
      Append_Bracketed_Code(code);
    } else {
      Namet::Append_Char(static_cast<char>(code));
    }
  }
  if (wide) {
    Errutil::Report_Error("wide character not allowed in string literal", Tokens::Token_Position);
  }
  Tokens::Current_Token_Name = Namet::Lookup_Or_Enter();
}

}  // namespace Project_Scanner
