// Token kinds of the project-file scanner and the scanner's global state,
// written by the scanner token by token and read by the parser, the message
// code and the scan-state copy.
#pragma once

#include <cstdint>
#include <string_view>

#include "namet.h"
#include "sinput.h"
#include "stringt.h"
#include "uintp.h"
#include "urealp.h"

namespace Tokens {

// One byte; the value of each kind is its place in this list.
enum class Token_Kind : uint8_t {
  TOK_INTEGER_LITERAL,
  TOK_REAL_LITERAL,
  TOK_STRING_LITERAL,
  TOK_CHAR_LITERAL,
  TOK_OPERATOR_SYMBOL,
  TOK_IDENTIFIER,
  TOK_DOUBLE_ASTERISK,
  TOK_AMPERSAND,
  TOK_MINUS,
  TOK_PLUS,
  TOK_ASTERISK,
  TOK_MOD,
  TOK_REM,
  TOK_SLASH,
  TOK_NEW,
  TOK_ABS,
  TOK_OTHERS,
  TOK_NULL,
  TOK_DOT,
  TOK_APOSTROPHE,
  TOK_LEFT_PAREN,
  TOK_DELTA,
  TOK_DIGITS,
  TOK_RANGE,
  TOK_RIGHT_PAREN,
  TOK_COMMA,
  TOK_AND,
  TOK_OR,
  TOK_XOR,
  TOK_LESS,
  TOK_EQUAL,
  TOK_GREATER,
  TOK_NOT_EQUAL,
  TOK_GREATER_EQUAL,
  TOK_LESS_EQUAL,
  TOK_IN,
  TOK_NOT,
  TOK_BOX,
  TOK_COLON_EQUAL,
  TOK_COLON,
  TOK_GREATER_GREATER,
  TOK_ABSTRACT,
  TOK_ACCESS,
  TOK_ALIASED,
  TOK_ALL,
  TOK_ARRAY,
  TOK_AT,
  TOK_BODY,
  TOK_CONSTANT,
  TOK_DO,
  TOK_IS,
  TOK_LIMITED,
  TOK_OF,
  TOK_OUT,
  TOK_RECORD,
  TOK_RENAMES,
  TOK_REVERSE,
  TOK_TAGGED,
  TOK_THEN,
  TOK_LESS_LESS,
  TOK_ABORT,
  TOK_ACCEPT,
  TOK_CASE,
  TOK_DELAY,
  TOK_ELSE,
  TOK_ELSIF,
  TOK_END,
  TOK_EXCEPTION,
  TOK_EXIT,
  TOK_GOTO,
  TOK_IF,
  TOK_PRAGMA,
  TOK_RAISE,
  TOK_REQUEUE,
  TOK_RETURN,
  TOK_SELECT,
  TOK_TERMINATE,
  TOK_UNTIL,
  TOK_WHEN,
  TOK_BEGIN,
  TOK_DECLARE,
  TOK_FOR,
  TOK_LOOP,
  TOK_WHILE,
  TOK_ENTRY,
  TOK_PROTECTED,
  TOK_TASK,
  TOK_TYPE,
  TOK_SUBTYPE,
  TOK_USE,
  TOK_FUNCTION,
  TOK_GENERIC,
  TOK_PACKAGE,
  TOK_PROCEDURE,
  TOK_PRIVATE,
  TOK_WITH,
  TOK_SEPARATE,
  TOK_EOF,
  TOK_SEMICOLON,
  TOK_ARROW,
  TOK_VERTICAL_BAR,
  TOK_DOT_DOT,
  TOK_PROJECT,
  TOK_EXTENDS,
  TOK_EXTERNAL,
  TOK_COMMENT,
  TOK_END_OF_LINE,
  TOK_SPECIAL,
  NO_TOKEN,
};
static_assert(static_cast<int>(Token_Kind::TOK_PROJECT) == 102);
static_assert(static_cast<int>(Token_Kind::NO_TOKEN) == 108);

inline constexpr int Token_Kind_Count = 109;

// The kind's name as written above ("TOK_IDENTIFIER", "NO_TOKEN").
std::string_view Image(Token_Kind kind);

// Current-token state.
extern Sinput::Position Scan_Position;      // next character to look at
extern Token_Kind Current_Token;
extern Sinput::Position Token_Position;     // first character of the current token
// Identifier: its name; string literal: its text as a name; character
// literal: its character-literal name; reserved word: Null_Name; any other
// token: Invalid_Name.
extern Namet::Name_Ref Current_Token_Name;
extern Token_Kind Previous_Token;
extern Sinput::Position Previous_Token_Position;
extern Namet::Name_Ref Comment_Name;        // text of the last TOK_COMMENT
extern Stringt::String_Ref Literal_String_Ref;
extern Uintp::Uint Integer_Literal_Value;
extern Urealp::Ureal Real_Literal_Value;
extern uint16_t Char_Literal_Code;
extern char Special_Character;              // character of the last TOK_SPECIAL

// Line state, saved and restored with the current-token state.
extern Sinput::Position Line_Start;         // first character of the current physical line
extern int32_t Start_Column;                // width of the line's leading blanks and tabs, from 0
extern Sinput::Position First_Non_Blank_Position;
extern uint32_t Checksum;                   // CRC-32 over the scanned tokens; nothing reads it
extern int32_t Token_Node;

extern bool Wide_Character_Found;           // a string literal held a code above 255

// A copy of the scanner's eleven saved variables.
struct Scan_State {
  Sinput::Position Scan_Position = 0;
  Token_Kind Token = Token_Kind::NO_TOKEN;
  Sinput::Position Token_Position = 0;
  Sinput::Position Line_Start = 0;
  int32_t Start_Column = 0;
  uint32_t Checksum = 0;
  Sinput::Position First_Non_Blank = 0;
  int32_t Token_Node = 0;
  Namet::Name_Ref Current_Token_Name = Namet::Null_Name;
  Token_Kind Previous_Token = Token_Kind::NO_TOKEN;
  Sinput::Position Previous_Token_Position = 0;
};

void Capture_Scan_State(Scan_State& state);
void Reinstate_Scan_State(const Scan_State& state);

// Puts every variable of this unit back to its value before the first scan.
void Start_Up();

}  // namespace Tokens
