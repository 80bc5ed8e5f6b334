// The scanner's global state and the copy of it saved around a nested file.
#include "tokens.h"

namespace Tokens {

// Starting values of the current-token state. Start_Up puts back exactly these, so a second run
// starts like the first.
Sinput::Position Scan_Position = 0;
Token_Kind Current_Token = Token_Kind::NO_TOKEN;
Sinput::Position Token_Position = 0;
Namet::Name_Ref Current_Token_Name = Namet::Null_Name;
Token_Kind Previous_Token = Token_Kind::NO_TOKEN;
Sinput::Position Previous_Token_Position = 0;
Namet::Name_Ref Comment_Name = Namet::Null_Name;
Stringt::String_Ref Literal_String_Ref = Stringt::Null_String;
Uintp::Uint Integer_Literal_Value = Uintp::No_Uint;
Urealp::Ureal Real_Literal_Value = Urealp::No_Ureal;
uint16_t Char_Literal_Code = 0;
char Special_Character = ' ';

// Line state. All five of these variables are also in Scan_State.
Sinput::Position Line_Start = 0;
int32_t Start_Column = 0;
Sinput::Position First_Non_Blank_Position = 0;
// Saved and restored with the scan state, so a nested file's tokens leave the outer value as it
// was.
uint32_t Checksum = 0;
int32_t Token_Node = 0;

// Not in Scan_State, so a flag set while scanning a nested file stays set after the outer state is
// reinstated.
bool Wide_Character_Found = false;

namespace {

// One name per Token_Kind, in the enumeration's order, since Image indexes the table by the kind's
// value. A kind added to the enumeration needs its name at the same place here.
constexpr std::string_view Images[Token_Kind_Count] = {
    "TOK_INTEGER_LITERAL", "TOK_REAL_LITERAL", "TOK_STRING_LITERAL", "TOK_CHAR_LITERAL",
    "TOK_OPERATOR_SYMBOL", "TOK_IDENTIFIER",   "TOK_DOUBLE_ASTERISK", "TOK_AMPERSAND",
    "TOK_MINUS",          "TOK_PLUS",         "TOK_ASTERISK",       "TOK_MOD",
    "TOK_REM",            "TOK_SLASH",        "TOK_NEW",            "TOK_ABS",
    "TOK_OTHERS",         "TOK_NULL",         "TOK_DOT",            "TOK_APOSTROPHE",
    "TOK_LEFT_PAREN",     "TOK_DELTA",        "TOK_DIGITS",         "TOK_RANGE",
    "TOK_RIGHT_PAREN",    "TOK_COMMA",        "TOK_AND",            "TOK_OR",
    "TOK_XOR",            "TOK_LESS",         "TOK_EQUAL",          "TOK_GREATER",
    "TOK_NOT_EQUAL",      "TOK_GREATER_EQUAL", "TOK_LESS_EQUAL",    "TOK_IN",
    "TOK_NOT",            "TOK_BOX",          "TOK_COLON_EQUAL",    "TOK_COLON",
    "TOK_GREATER_GREATER", "TOK_ABSTRACT",    "TOK_ACCESS",         "TOK_ALIASED",
    "TOK_ALL",            "TOK_ARRAY",        "TOK_AT",             "TOK_BODY",
    "TOK_CONSTANT",       "TOK_DO",           "TOK_IS",             "TOK_LIMITED",
    "TOK_OF",             "TOK_OUT",          "TOK_RECORD",         "TOK_RENAMES",
    "TOK_REVERSE",        "TOK_TAGGED",       "TOK_THEN",           "TOK_LESS_LESS",
    "TOK_ABORT",          "TOK_ACCEPT",       "TOK_CASE",           "TOK_DELAY",
    "TOK_ELSE",           "TOK_ELSIF",        "TOK_END",            "TOK_EXCEPTION",
    "TOK_EXIT",           "TOK_GOTO",         "TOK_IF",             "TOK_PRAGMA",
    "TOK_RAISE",          "TOK_REQUEUE",      "TOK_RETURN",         "TOK_SELECT",
    "TOK_TERMINATE",      "TOK_UNTIL",        "TOK_WHEN",           "TOK_BEGIN",
    "TOK_DECLARE",        "TOK_FOR",          "TOK_LOOP",           "TOK_WHILE",
    "TOK_ENTRY",          "TOK_PROTECTED",    "TOK_TASK",           "TOK_TYPE",
    "TOK_SUBTYPE",        "TOK_USE",          "TOK_FUNCTION",       "TOK_GENERIC",
    "TOK_PACKAGE",        "TOK_PROCEDURE",    "TOK_PRIVATE",        "TOK_WITH",
    "TOK_SEPARATE",       "TOK_EOF",          "TOK_SEMICOLON",      "TOK_ARROW",
    "TOK_VERTICAL_BAR",   "TOK_DOT_DOT",      "TOK_PROJECT",        "TOK_EXTENDS",
    "TOK_EXTERNAL",       "TOK_COMMENT",      "TOK_END_OF_LINE",    "TOK_SPECIAL",
    "NO_TOKEN",
};

}  // namespace

std::string_view Image(Token_Kind kind) {
  // A value past the table, which only a cast can produce, gives "NO_TOKEN" rather than reading
  // beyond the table.
  auto index = static_cast<size_t>(kind);
  return index < std::size(Images) ? Images[index] : std::string_view("NO_TOKEN");
}

// Copies eleven variables: the position and token state plus the line state. Comment_Name, the
// literal values, Special_Character and Wide_Character_Found are not saved. After
// Reinstate_Scan_State they keep whatever the nested scan left in them.
void Capture_Scan_State(Scan_State& state) {
  state.Scan_Position = Scan_Position;
  state.Token = Current_Token;
  state.Token_Position = Token_Position;
  state.Line_Start = Line_Start;
  state.Start_Column = Start_Column;
  state.Checksum = Checksum;
  state.First_Non_Blank = First_Non_Blank_Position;
  state.Token_Node = Token_Node;
  state.Current_Token_Name = Current_Token_Name;
  state.Previous_Token = Previous_Token;
  state.Previous_Token_Position = Previous_Token_Position;
}

// Field for field the reverse of Capture_Scan_State, including the renamed fields Token and
// First_Non_Blank. A variable added to one of the two functions must also be added to the other
// and to Scan_State.
void Reinstate_Scan_State(const Scan_State& state) {
  Scan_Position = state.Scan_Position;
  Current_Token = state.Token;
  Token_Position = state.Token_Position;
  Line_Start = state.Line_Start;
  Start_Column = state.Start_Column;
  Checksum = state.Checksum;
  First_Non_Blank_Position = state.First_Non_Blank;
  Token_Node = state.Token_Node;
  Current_Token_Name = state.Current_Token_Name;
  Previous_Token = state.Previous_Token;
  Previous_Token_Position = state.Previous_Token_Position;
}

// Resets every variable of this unit, the saved and the unsaved ones alike, to the values they are
// defined with above.
void Start_Up() {
  Scan_Position = 0;
  Current_Token = Token_Kind::NO_TOKEN;
  Token_Position = 0;
  Current_Token_Name = Namet::Null_Name;
  Previous_Token = Token_Kind::NO_TOKEN;
  Previous_Token_Position = 0;
  Comment_Name = Namet::Null_Name;
  Literal_String_Ref = Stringt::Null_String;
  Integer_Literal_Value = Uintp::No_Uint;
  Real_Literal_Value = Urealp::No_Ureal;
  Char_Literal_Code = 0;
  Special_Character = ' ';
  Line_Start = 0;
  Start_Column = 0;
  First_Non_Blank_Position = 0;
  Checksum = 0;
  Token_Node = 0;
  Wide_Character_Found = false;
}

}  // namespace Tokens
