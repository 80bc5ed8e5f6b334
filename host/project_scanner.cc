// The project-file scanner: the dispatch on a token's first character,
// delimiters, comments, line ends, and the scanner's settings.
#include "project_scanner.h"

#include <array>

#include "char_sets.h"
#include "errutil.h"
#include "host_params.h"
#include "namet.h"
#include "options.h"
#include "project_scanner_internal.h"
#include "snames.h"
#include "stringt.h"
#include "style_checks.h"
#include "style_switches.h"

namespace Project_Scanner {

// Indexed by character code. Allow_Special_Char sets only the nine codes that Is_Special_Candidate
// accepts, and Reset_Special_Characters clears all 256.
bool Special_Characters[256] = {};
bool Line_End_Tokens = false;
bool Comment_Tokens = false;

Sinput::Source_Text Scan_Text;
Sinput::Position Scan_First = 0;
// Before the first Start, Scan_First is 0 and Scan_Last is -1, so the range is empty and Char_At
// gives the end-of-file character for every position.
Sinput::Position Scan_Last = -1;

namespace {

using Tokens::Token_Kind;

// Measured from Line_Start to the terminator. A longer line is reported at position Line_Start +
// 255, unless style switch 'm' takes over the measuring.
constexpr int32_t Max_Line_Length = 255;
// Start columns stop growing here; a line cannot usefully be indented further.
constexpr int32_t Max_Start_Column = 1 << 24;

// Start sets it and Start_Up resets it to -1; nothing in these files reads it.
int32_t Current_Unit = -1;


bool Style_On() { return Options::Settings.Style_Checks_On; }

// Consumes length characters and makes kind the current token.
void Set_Token(Token_Kind kind, int32_t length) {
  // Each consumed character goes into the checksum before the position moves, so delimiters count
  // as well as names and literals.
  for (int32_t i = 0; i < length; i++) Accumulate_Checksum(Char_At(Tokens::Scan_Position + i));
  Tokens::Scan_Position += length;
  Tokens::Current_Token = kind;
}

// A pair of characters: the next character is second, or a blank and then
// second ("no space allowed here" at the blank). Consumes the pair and makes
// kind the current token.
bool Pair(unsigned char second, Token_Kind kind) {
  // Example: at "/ =" the first test fails, and the second sees the blank and '='. It reports at
  // the blank and consumes all three characters as TOK_NOT_EQUAL. At "/x" both tests fail and the
  // caller makes the single-character token.
  Sinput::Position s = Tokens::Scan_Position;
  if (Char_At(s + 1) == second) {
    Set_Token(kind, 2);
    return true;
  }
  if (Char_At(s + 1) == ' ' && Char_At(s + 2) == second) {
    Errutil::Report_Error("no space allowed here", s + 1);
    Set_Token(kind, 3);
    return true;
  }
  return false;
}

// Passes the blanks and tabs that open a line, measuring them.
void Start_Line() {
  // Check_Line_Length measures the line from this position.
  Tokens::Line_Start = Tokens::Scan_Position;
  int32_t column = 0;
  for (;;) {
    unsigned char c = Scan_Char();
    if (c == ' ') {
      column++;
    } else if (c == HT) {
      if (Style_On()) Style_Checks::Check_HT();
      // A tab moves to the next multiple of 8: column 3 becomes 8, and column 8 becomes 16.
      column = (column / 8 + 1) * 8;
    } else {
      break;
    }
    // The clamp keeps a very long run of blanks and tabs from overflowing the 32-bit column.
    if (column > Max_Start_Column) column = Max_Start_Column;
    Tokens::Scan_Position++;
  }
  Tokens::Start_Column = column;
  Tokens::First_Non_Blank_Position = Tokens::Scan_Position;
}

// The check of a line's length, made when its terminator (or the end of the
// text) is reached at the scan position.
void Check_Line_Length() {
  // Example: with Line_Start at 100 and the terminator at 400, the length is 300, which is above
  // 255, so the error points at position 355.
  int32_t length = Tokens::Scan_Position - Tokens::Line_Start;
  if (Style_On()) Style_Checks::Check_Line_Terminator(length);
  // With style checks on and switch 'm' set, Check_Line_Terminator has already been given the
  // length, and the fixed-limit error is skipped.
  bool style_measures = Style_On() && Style_Switches::Is_On('m');
  if (!style_measures && length > Max_Line_Length) {
    Errutil::Report_Error("this line is too long", Tokens::Line_Start + Max_Line_Length);
  }
}

// A line terminator at the scan position; True when it makes a token.
bool Scan_Line_Terminator() {
  Check_Line_Length();
  // Token_Position is taken before the skip, so a TOK_END_OF_LINE token points at the terminator
  // and not at the next line.
  if (Line_End_Tokens) Tokens::Token_Position = Tokens::Scan_Position;
  Sinput::Skipped_Terminator skipped = Sinput::Skip_Line_Terminator(Tokens::Scan_Position);
  Tokens::Scan_Position = skipped.New_Position;
  // When Sinput reports the skipped terminator as not physical, no line starts and no token
  // results, even with Line_End_Tokens on.
  if (!skipped.Physical) return false;
  // Start_Line runs whether or not line ends are tokens, so Line_Start and Start_Column are kept
  // up for every physical line.
  Start_Line();
  if (!Line_End_Tokens) return false;
  Tokens::Current_Token = Token_Kind::TOK_END_OF_LINE;
  return true;
}

// Accepts every code from blank upward except DEL, so upper-half bytes pass, and also ESC. Other
// control characters are reported by the caller.
bool Comment_Character_Accepted(unsigned char c) {
  return (c >= ' ' && c != DEL) || c == ESC;
}

// A comment from its first '-' to the line end; True when it makes a token.
bool Scan_Comment() {
  // The token position of a comment token refers to its first '-'.
  Sinput::Position start = Tokens::Scan_Position;
  if (Style_On()) Style_Checks::Check_Comment();
  Tokens::Scan_Position += 2;
  for (;;) {
    unsigned char c = Scan_Char();
    // The terminator is left at the scan position for the caller's next pass. An end-of-file
    // character ends the comment wherever it stands in the text.
    if (Is_Line_Terminator(c) || c == EOF_Char) break;
    if (c == HT) {
      if (Style_On()) Style_Checks::Check_HT();
      Tokens::Scan_Position++;
    } else if (Comment_Character_Accepted(c)) {
      Tokens::Scan_Position++;
    } else {
      // Illegal_Character reports the character and moves one on, so the loop keeps advancing.
      Illegal_Character();
    }
  }
  // Without comment tokens the comment was only passed over, and the caller goes on looking for a
  // token.
  if (!Comment_Tokens) return false;
  Tokens::Token_Position = start;
  Tokens::Current_Token = Token_Kind::TOK_COMMENT;
  Namet::Work_Length = 0;
  // The name holds the text after the two dashes, up to but not including the terminator, so "--
  // x" gives " x".
  for (Sinput::Position p = start + 2; p < Tokens::Scan_Position; p++) {
    Namet::Append_Char(static_cast<char>(Char_At(p)));
  }
  Tokens::Comment_Name = Namet::Lookup_Or_Enter();
  return true;
}

// Reports at the bracket and then consumes it as the given parenthesis, so the parse carries on as
// if the parenthesis had been written.
void Replaced_Paren(std::string_view message, Token_Kind kind) {
  Errutil::Report_Error(message, Tokens::Scan_Position);
  Set_Token(kind, 1);
}

// These are the only characters that Special_Characters can turn into TOK_SPECIAL.
// Allow_Special_Char ignores every other character.
bool Is_Special_Candidate(unsigned char c) {
  switch (c) {
    case '#': case '$': case '?': case '@': case '\\': case '^': case '_': case '`': case '~':
      return true;
    default:
      return false;
  }
}

// The character is kept in Tokens::Special_Character, since the kind TOK_SPECIAL alone does not
// say which one it was.
void Special_Token(unsigned char c) {
  Tokens::Special_Character = static_cast<char>(c);
  Set_Token(Token_Kind::TOK_SPECIAL, 1);
}

// The delimiters made of '-', '&', '|', '!', '*', '.', '/', ':', '<', '=',
// '>'. False when the character was passed without making a token.
bool Scan_Compound_Delimiter(unsigned char c) {
  // Char_At gives the end-of-file character beyond the text, so next is defined even at the last
  // position.
  unsigned char next = Char_At(Tokens::Scan_Position + 1);
  Sinput::Position here = Tokens::Scan_Position;
  switch (c) {
    case '-':
      // "--" is a comment, and its result passes straight to the caller: True only when comments
      // are tokens.
      if (next == '-') return Scan_Comment();
      // "->" is reported and read as an arrow, so the parse continues as if "=>" had been written.
      if (next == '>') {
        Errutil::Report_Error("invalid token", here);
        Set_Token(Token_Kind::TOK_ARROW, 2);
      } else {
        Set_Token(Token_Kind::TOK_MINUS, 1);
      }
      return true;
    case '&':
      // "&&" is reported and read as TOK_AND. The "||" case below follows the same pattern with
      // TOK_OR.
      if (next == '&') {
        Errutil::Report_Error("'&'& should be `AND THEN`", here);
        Set_Token(Token_Kind::TOK_AND, 2);
      } else {
        Set_Token(Token_Kind::TOK_AMPERSAND, 1);
      }
      return true;
    case '|':
      if (next == '|') {
        Errutil::Report_Error("\"'|'|\" should be `OR ELSE`", here);
        Set_Token(Token_Kind::TOK_OR, 2);
      } else {
        Set_Token(Token_Kind::TOK_VERTICAL_BAR, 1);
        if (Style_On()) Style_Checks::Check_Vertical_Bar();
      }
      return true;
    case '!':
      // The warnings, when enabled, come before either reading. "!=" is reported and read as "/=",
      // and a lone '!' is read as a vertical bar.
      Obsolescent_Character("use of \"'!\" is an obsolescent feature ('R'M 'J.2(2))?",
                            "\\use \"'|\" instead?");
      if (next == '=') {
        Errutil::Report_Error("'!= should be /=", here);
        Set_Token(Token_Kind::TOK_NOT_EQUAL, 2);
      } else {
        Set_Token(Token_Kind::TOK_VERTICAL_BAR, 1);
      }
      return true;
    case '*':
      Set_Token(next == '*' ? Token_Kind::TOK_DOUBLE_ASTERISK : Token_Kind::TOK_ASTERISK,
                next == '*' ? 2 : 1);
      return true;
    case '.':
      // The pair test comes first, so ".." and ". ." become a range before the digit test is
      // reached.
      if (Pair('.', Token_Kind::TOK_DOT_DOT)) {
        if (Style_On()) Style_Checks::Check_Dot_Dot();
        return true;
      }
      // ".5" is reported and only the point is passed. False makes the caller scan "5" as a
      // numeric literal on the next pass.
      if (Is_Digit(next)) {
        Errutil::Report_Error("numeric literal cannot start with point", here);
        Tokens::Scan_Position++;
        return false;
      }
      Set_Token(Token_Kind::TOK_DOT, 1);
      return true;
    case '/':
      if (!Pair('=', Token_Kind::TOK_NOT_EQUAL)) Set_Token(Token_Kind::TOK_SLASH, 1);
      return true;
    case ':':
      // ":-" is read as ":=" only when the third character is not '-', so ":--" stays a colon
      // followed by a comment.
      if (Pair('=', Token_Kind::TOK_COLON_EQUAL)) {
        if (Style_On()) Style_Checks::Check_Colon_Equal();
      } else if (next == '-' && Char_At(here + 2) != '-') {
        Errutil::Report_Error(":- should be :=", here);
        Set_Token(Token_Kind::TOK_COLON_EQUAL, 2);
      } else {
        Set_Token(Token_Kind::TOK_COLON, 1);
        if (Style_On()) Style_Checks::Check_Colon();
      }
      return true;
    case '<':
      // The order is "<=", then "<>", then "<<", and only then a lone "<".
      if (Pair('=', Token_Kind::TOK_LESS_EQUAL)) return true;
      if (Pair('>', Token_Kind::TOK_BOX)) {
        if (Style_On()) Style_Checks::Check_Box();
        return true;
      }
      if (!Pair('<', Token_Kind::TOK_LESS_LESS)) Set_Token(Token_Kind::TOK_LESS, 1);
      return true;
    case '=':
      if (Pair('>', Token_Kind::TOK_ARROW)) {
        if (Style_On()) Style_Checks::Check_Arrow();
      } else if (next == '=') {
        // "==" is reported and read as a single "=".
        Errutil::Report_Error("== should be =", here);
        Set_Token(Token_Kind::TOK_EQUAL, 2);
      } else {
        Set_Token(Token_Kind::TOK_EQUAL, 1);
      }
      return true;
    case '>':
      if (Pair('=', Token_Kind::TOK_GREATER_EQUAL)) return true;
      if (!Pair('>', Token_Kind::TOK_GREATER_GREATER)) Set_Token(Token_Kind::TOK_GREATER, 1);
      return true;
    default:
      // Every printable character has a row; this one only guards progress.
      Illegal_Character();
      return false;
  }
}

// The single-character delimiters and the characters that stand for them.
bool Scan_Simple_Delimiter(unsigned char c) {
  switch (c) {
    case '+':
      Set_Token(Token_Kind::TOK_PLUS, 1);
      return true;
    case '(':
      Set_Token(Token_Kind::TOK_LEFT_PAREN, 1);
      if (Style_On()) Style_Checks::Check_Left_Paren();
      return true;
    case ')':
      Set_Token(Token_Kind::TOK_RIGHT_PAREN, 1);
      if (Style_On()) Style_Checks::Check_Right_Paren();
      return true;
    case ',':
      Set_Token(Token_Kind::TOK_COMMA, 1);
      if (Style_On()) Style_Checks::Check_Comma();
      return true;
    case ';':
      Set_Token(Token_Kind::TOK_SEMICOLON, 1);
      if (Style_On()) Style_Checks::Check_Semicolon();
      return true;
    // '[' arrives here only when no '"' follows it, because Scan_At sends "[\"" to the identifier
    // reader.
    case '[':
    case '{':
      Replaced_Paren("illegal character, replaced by \"(\"", Token_Kind::TOK_LEFT_PAREN);
      return true;
    case ']':
    case '}':
      Replaced_Paren("illegal character, replaced by \")\"", Token_Kind::TOK_RIGHT_PAREN);
      return true;
    default:
      return false;
  }
}

// Acts on the character at the scan position; False when it was passed
// without making a token (blanks, tabs, line ends, comments, illegal
// characters), so that the caller looks at the next one.
bool Scan_At(unsigned char c) {
  switch (c) {
    case '"':
      // After_Scan then turns the literal, even one that reads as an operator symbol, into
      // TOK_STRING_LITERAL named by its text.
      Scan_String_Literal(c);
      After_Scan();
      return true;
    // '%' delimits a string just as '"' does, after the obsolescence warnings.
    case '%':
      Obsolescent_Character("use of \"'%\" is an obsolescent feature ('R'M 'J.2(4))?",
                            "\\use \"\"\" instead?");
      Scan_String_Literal(c);
      After_Scan();
      return true;
    case '\'':
      Scan_Apostrophe();
      return true;
    case '[':
      // "[\"" opens a bracket-encoded character, which Scan_Identifier decodes as part of a name.
      if (Char_At(Tokens::Scan_Position + 1) == '"') {
        Scan_Identifier();
        return true;
      }
      return Scan_Simple_Delimiter(c);
    case '_':
      // A marked '_' is a special token. Otherwise it is reported and still read as the start of
      // an identifier, so the rest of the name is not lost.
      if (Special_Characters[c]) {
        Special_Token(c);
        return true;
      }
      Errutil::Report_Error("identifier cannot start with underline", Tokens::Scan_Position);
      Scan_Identifier();
      return true;
    case HT:
      if (Style_On()) Style_Checks::Check_HT();
      Tokens::Scan_Position++;
      return false;
    case EOF_Char:
      // An end-of-file character inside the text is passed silently; only the one at Scan_Last
      // ends the scan.
      if (!Is_Text_End(Tokens::Scan_Position)) {
        Tokens::Scan_Position++;
        return false;
      }
      // The line-length check is made once, when the end is first reached.
      if (Tokens::Previous_Token != Token_Kind::TOK_EOF) Check_Line_Length();
      // Later calls keep returning TOK_EOF without moving the position.
      Tokens::Current_Token = Token_Kind::TOK_EOF;
      return true;
    case ESC:
      // ESC starts an identifier only when the identifier character set includes it. Otherwise the
      // wide-character error is given, which leaves a line end in place.
      if (Char_Sets::Identifier_Char[ESC]) {
        Scan_Identifier();
        return true;
      }
      Illegal_Wide_Character();
      return false;
    default:
      break;
  }
  if (Is_Letter(c)) {
    Scan_Identifier();
    return true;
  }
  if (Is_Digit(c)) {
    Scan_Numeric_Literal();
    // Example: "12abc" gives the literal 12 and then this error at 'a'. The next call reads "abc"
    // as an identifier.
    if (Char_Sets::Identifier_Char[Scan_Char()]) {
      Errutil::Report_Error("delimiter required between literal and identifier",
                            Tokens::Scan_Position);
    }
    After_Scan();
    return true;
  }
  // The result passes through: False unless line ends are tokens or the terminator was not
  // physical.
  if (Is_Line_Terminator(c)) return Scan_Line_Terminator();
  if (Is_Special_Candidate(c)) {
    // A candidate that Allow_Special_Char never marked is an illegal character.
    if (!Special_Characters[c]) {
      Illegal_Character();
      return false;
    }
    Special_Token(c);
    return true;
  }
  // An upper-half byte starts an identifier under upper-half encoding, or when the identifier set
  // contains it.
  if (c >= 128) {
    if (Options::Settings.Upper_Half_Encoding || Char_Sets::Identifier_Char[c]) {
      Scan_Identifier();
      return true;
    }
    Illegal_Character();
    return false;
  }
  if (Scan_Simple_Delimiter(c)) return true;
  // A control character not handled above is illegal, so only printable ASCII reaches the compound
  // delimiters.
  if (Is_Control(c)) {
    Illegal_Character();
    return false;
  }
  return Scan_Compound_Delimiter(c);
}

// The reserved words that every file starts with, each with its kind.
struct Reserved_Word {
  // Name is a Namet entry, and Start stores Kind in its flag byte.
  Namet::Name_Ref Name;
  Token_Kind Kind;
};

}  // namespace

void Refresh_Scan_Text() {
  Scan_Text = Sinput::Current_Text;
  Scan_First = Sinput::First_Position_Of(Sinput::Current_File);
  Scan_Last = Sinput::Last_Position_Of(Sinput::Current_File);
}

void Accumulate_Checksum_Code(Types::Char_Code code) {
  // Only bits 8 to 15 and 0 to 7 of the code go in, high byte first: code 0x0141 adds 0x01 and
  // then 0x41.
  Accumulate_Checksum(static_cast<unsigned char>(code >> 8));
  Accumulate_Checksum(static_cast<unsigned char>(code & 0xFF));
}

Wide_Chars::Read_Result Read_Wide_At_Scan() {
  // Read_Wide works on offsets into a view running from the text's first position to Scan_Last.
  // The scan position is converted to an offset and then back.
  std::string_view text(Scan_Text.Chars, size_t(Scan_Last - Scan_Text.First + 1));
  int32_t position = Tokens::Scan_Position - Scan_Text.First;
  Wide_Chars::Read_Result result = Wide_Chars::Read_Wide(text, position);
  Tokens::Scan_Position = position + Scan_Text.First;
  // The clamp keeps a decode that ran past the end from leaving the position beyond Scan_Last.
  if (Tokens::Scan_Position > Scan_Last) Tokens::Scan_Position = Scan_Last;
  return result;
}

void Illegal_Character() {
  Errutil::Report_Error("illegal character", Tokens::Scan_Position);
  // At the text end the position stays, so the end-of-file character is still seen and the scan
  // ends there.
  if (!Is_Text_End(Tokens::Scan_Position)) Tokens::Scan_Position++;
}

void Illegal_Wide_Character() {
  // Only the advice in the message depends on the host.
  if (Host_Params::Host_Is_VMS) {
    Errutil::Report_Error(
        "illegal wide character, check "
        "'/'W'I'D'E'_'C'H'A'R'A'C'T'E'R'_'E'N'C'O'D'I'N'G qualifier",
        Tokens::Scan_Position);
  } else {
    Errutil::Report_Error("illegal wide character, check -kevaW switch", Tokens::Scan_Position);
  }
  // A line end that broke the sequence is left for the scanner, so that
  // every line start is recorded.
  unsigned char c = Scan_Char();
  if (!Is_Line_Terminator(c) && !Is_Text_End(Tokens::Scan_Position)) Tokens::Scan_Position++;
}

void Obsolescent_Character(std::string_view warning, std::string_view continuation) {
  // Either both messages are reported or neither is.
  if (!Options::Settings.Obsolescence_Warnings) return;
  Errutil::Report_Error(warning, Tokens::Scan_Position);
  Errutil::Report_Error(continuation, Tokens::Scan_Position);
}

void Start_Up() {
  // Clears what callers change between files through the setters below; Start leaves these
  // settings as they are.
  Reset_Special_Characters();
  Line_End_Tokens = false;
  Comment_Tokens = false;
  Current_Unit = -1;
}

void Start(int32_t unit, Sinput::File_Index source_file) {
  static constexpr Reserved_Word Reserved_Words[] = {
#define VDX_RESERVED(word, kind) {Snames::Name_##word, Token_Kind::TOK_##kind}
      VDX_RESERVED(Abort, ABORT),         VDX_RESERVED(Abs, ABS),
      VDX_RESERVED(Abstract, ABSTRACT),   VDX_RESERVED(Accept, ACCEPT),
      VDX_RESERVED(Access, ACCESS),       VDX_RESERVED(Aliased, ALIASED),
      VDX_RESERVED(All, ALL),             VDX_RESERVED(And, AND),
      VDX_RESERVED(Array, ARRAY),         VDX_RESERVED(At, AT),
      VDX_RESERVED(Begin, BEGIN),         VDX_RESERVED(Body, BODY),
      VDX_RESERVED(Case, CASE),           VDX_RESERVED(Constant, CONSTANT),
      VDX_RESERVED(Declare, DECLARE),     VDX_RESERVED(Delay, DELAY),
      VDX_RESERVED(Delta, DELTA),         VDX_RESERVED(Digits, DIGITS),
      VDX_RESERVED(Do, DO),               VDX_RESERVED(Else, ELSE),
      VDX_RESERVED(Elsif, ELSIF),         VDX_RESERVED(End, END),
      VDX_RESERVED(Entry, ENTRY),         VDX_RESERVED(Exception, EXCEPTION),
      VDX_RESERVED(Exit, EXIT),           VDX_RESERVED(For, FOR),
      VDX_RESERVED(Function, FUNCTION),   VDX_RESERVED(Generic, GENERIC),
      VDX_RESERVED(Goto, GOTO),           VDX_RESERVED(If, IF),
      VDX_RESERVED(In, IN),               VDX_RESERVED(Is, IS),
      VDX_RESERVED(Limited, LIMITED),     VDX_RESERVED(Loop, LOOP),
      VDX_RESERVED(Mod, MOD),             VDX_RESERVED(New, NEW),
      VDX_RESERVED(Not, NOT),             VDX_RESERVED(Null, NULL),
      VDX_RESERVED(Of, OF),               VDX_RESERVED(Or, OR),
      VDX_RESERVED(Others, OTHERS),       VDX_RESERVED(Out, OUT),
      VDX_RESERVED(Package, PACKAGE),     VDX_RESERVED(Pragma, PRAGMA),
      VDX_RESERVED(Private, PRIVATE),     VDX_RESERVED(Procedure, PROCEDURE),
      VDX_RESERVED(Protected, PROTECTED), VDX_RESERVED(Raise, RAISE),
      VDX_RESERVED(Range, RANGE),         VDX_RESERVED(Record, RECORD),
      VDX_RESERVED(Rem, REM),             VDX_RESERVED(Renames, RENAMES),
      VDX_RESERVED(Requeue, REQUEUE),     VDX_RESERVED(Return, RETURN),
      VDX_RESERVED(Reverse, REVERSE),     VDX_RESERVED(Select, SELECT),
      VDX_RESERVED(Separate, SEPARATE),   VDX_RESERVED(Subtype, SUBTYPE),
      VDX_RESERVED(Tagged, TAGGED),       VDX_RESERVED(Task, TASK),
      VDX_RESERVED(Terminate, TERMINATE), VDX_RESERVED(Then, THEN),
      VDX_RESERVED(Type, TYPE),           VDX_RESERVED(Until, UNTIL),
      VDX_RESERVED(Use, USE),             VDX_RESERVED(When, WHEN),
      VDX_RESERVED(While, WHILE),         VDX_RESERVED(With, WITH),
      VDX_RESERVED(Xor, XOR),
#undef VDX_RESERVED
  };
  // The count guards the table against a lost or doubled entry when it is edited.
  static_assert(std::size(Reserved_Words) == 69);
  for (const Reserved_Word& word : Reserved_Words) {
    // Scan_Identifier reads this byte back: a nonzero value below NO_TOKEN marks a reserved word
    // of that kind, so every kind here must stay below NO_TOKEN.
    Namet::Set_Flag_Byte(word.Name, static_cast<uint8_t>(word.Kind));
  }
  Sinput::Current_File = source_file;
  Sinput::Current_Text = Sinput::Text_Of(source_file);
  Refresh_Scan_Text();
  Current_Unit = unit;
  Tokens::Scan_Position = Scan_First;
  Tokens::Current_Token = Token_Kind::NO_TOKEN;
  Tokens::Token_Position = Scan_First;
  Tokens::Token_Node = 0;
  Tokens::Current_Token_Name = Namet::Null_Name;
  // Start_Line passes the first line's indentation, so the first Next_Token begins at the first
  // non-blank character.
  Start_Line();
  // The checksum is set to all ones after Start_Line, which adds nothing to it, so only token
  // characters count.
  Tokens::Checksum = 0xFFFFFFFFu;
}

void Next_Token() {
  // The previous token is saved before scanning because readers consult it; for example, an
  // apostrophe after a name becomes a tick rather than a character literal.
  Tokens::Previous_Token = Tokens::Current_Token;
  Tokens::Previous_Token_Position = Tokens::Token_Position;
  // Invalid_Name stays unless a reader names the token.
  Tokens::Current_Token_Name = Namet::Invalid_Name;
  Refresh_Scan_Text();
  // Blanks are skipped here cheaply. Every other character goes through Scan_At, which returns
  // False after passing it without a token, so the loop tries again.
  for (;;) {
    while (Scan_Char() == ' ') Tokens::Scan_Position++;
    Tokens::Token_Position = Tokens::Scan_Position;
    if (Scan_At(Scan_Char())) return;
  }
}

void Set_Line_End_Tokens(bool value) { Line_End_Tokens = value; }

void Set_Comment_Tokens(bool value) { Comment_Tokens = value; }

void Allow_Special_Char(char c) {
  unsigned char code = static_cast<unsigned char>(c);
  // Any character outside the nine candidates is ignored without a message.
  if (Is_Special_Candidate(code)) Special_Characters[code] = true;
}

void Reset_Special_Characters() {
  for (bool& special : Special_Characters) special = false;
}

Name_Casing::Casing_Kind Token_Casing() { return Style_Checks::Token_Casing(); }

}  // namespace Project_Scanner
