// Tests of the project-file scanner: token streams and messages of small
// texts.
#include "project_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "char_sets.h"
#include "namet.h"
#include "options.h"
#include "project_scanner_test_support.h"
#include "snames.h"
#include "tokens.h"
#include "uintp.h"
#include "urealp.h"

namespace {

using Scanner_Test::Messages;
using Scanner_Test::Scan_Text;
using Tokens::Token_Kind;

// Fixture shared by every test here; its SetUp runs before each test body.
class ProjectScanner : public testing::Test {
 protected:
  // The scratch check comes first, then Start_Up_Host_Units, so each test body runs after its own
  // start-up call.
  void SetUp() override {
    VDX_SKIP_WITHOUT_SCRATCH(Host_Test_Support::Temp_Scratch());
    Host_Test_Support::Start_Up_Host_Units();
  }
};

// A text, the tokens it scans into and every message reported on the way.
struct Case {
  // Source text handed to Scan_Text. A std::string_view built from a bare literal stops at its
  // first NUL, so texts or expected dumps that hold one give their length explicitly.
  std::string_view text;
  // Expected token dump: each token as its kind, its offset from the start of the text and, for
  // names and literals, its text, joined by " | " and ending in EOF at the text's length, as
  // "IDENTIFIER 0 a | DOT 1 | IDENTIFIER 2 b | EOF 3" for "a.b".
  std::string_view tokens;
  // Expected messages as offset, colon and text, joined by " / " in the order reported; an empty
  // view means no message at all.
  std::string_view messages;
};

// Runs each case in [begin, end) on its own: messages are cleared first, so the comparison sees
// only what that scan reported, and the text is attached to any failure so the failing entry of a
// table can be found.
void Check_Cases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; c++) {
    SCOPED_TRACE(testing::Message() << "text: \"" << c->text << "\"");
    // Reports pile up across scans, as the earlier-error test relies on, so without this reset a
    // case would also see the messages of the cases before it.
    Errutil::Reset_Messages();
    EXPECT_EQ(c->tokens, Scan_Text(c->text));
    EXPECT_EQ(c->messages, Messages());
  }
}

// Takes the table by reference so N is deduced from it, and an entry added to a table is checked
// with no count to update.
template <size_t N>
void Check_Cases(const Case (&cases)[N]) {
  Check_Cases(cases, cases + N);
}

TEST_F(ProjectScanner, DelimitersAndTheirMisspellings) {
  // Two-character delimiters may be split by a blank only for ":=" and "<>", and then with a
  // message at the blank, so "< >" is BOX with "1: no space allowed here" while "=  >" stays EQUAL
  // then GREATER. Misspelled operators are reported yet yield the intended token, square brackets
  // and braces become parentheses, and ":--x" is a colon followed by a comment.
  constexpr Case Cases[] = {
      {"(", "LEFT_PAREN 0 | EOF 1", ""},
      {")", "RIGHT_PAREN 0 | EOF 1", ""},
      {",", "COMMA 0 | EOF 1", ""},
      {";", "SEMICOLON 0 | EOF 1", ""},
      {"&", "AMPERSAND 0 | EOF 1", ""},
      {"*", "ASTERISK 0 | EOF 1", ""},
      {"**", "DOUBLE_ASTERISK 0 | EOF 2", ""},
      {"+", "PLUS 0 | EOF 1", ""},
      {"-", "MINUS 0 | EOF 1", ""},
      {"/", "SLASH 0 | EOF 1", ""},
      {"/=", "NOT_EQUAL 0 | EOF 2", ""},
      {":", "COLON 0 | EOF 1", ""},
      {":=", "COLON_EQUAL 0 | EOF 2", ""},
      {"<", "LESS 0 | EOF 1", ""},
      {"<=", "LESS_EQUAL 0 | EOF 2", ""},
      {"<>", "BOX 0 | EOF 2", ""},
      {"<<", "LESS_LESS 0 | EOF 2", ""},
      {"=", "EQUAL 0 | EOF 1", ""},
      {"=>", "ARROW 0 | EOF 2", ""},
      {">", "GREATER 0 | EOF 1", ""},
      {">=", "GREATER_EQUAL 0 | EOF 2", ""},
      {">>", "GREATER_GREATER 0 | EOF 2", ""},
      {"|", "VERTICAL_BAR 0 | EOF 1", ""},
      {"!", "VERTICAL_BAR 0 | EOF 1", ""},
      {".", "DOT 0 | EOF 1", ""},
      {"..", "DOT_DOT 0 | EOF 2", ""},
      {"a.b", "IDENTIFIER 0 a | DOT 1 | IDENTIFIER 2 b | EOF 3", ""},
      {": =", "COLON_EQUAL 0 | EOF 3", "1: no space allowed here"},
      {"< >", "BOX 0 | EOF 3", "1: no space allowed here"},
      {"=  >", "EQUAL 0 | GREATER 3 | EOF 4", ""},
      {"**2", "DOUBLE_ASTERISK 0 | INTEGER_LITERAL 2 | EOF 3", ""},
      {"* *", "ASTERISK 0 | ASTERISK 2 | EOF 3", ""},
      {"->", "ARROW 0 | EOF 2", "0: invalid token"},
      {"&&", "AND 0 | EOF 2", "0: && should be \"and then\""},
      {"||", "OR 0 | EOF 2", "0: \"||\" should be \"or else\""},
      {"!=", "NOT_EQUAL 0 | EOF 2", "0: != should be /="},
      {"==", "EQUAL 0 | EOF 2", "0: == should be ="},
      {":-", "COLON_EQUAL 0 | EOF 2", "0: :- should be :="},
      {":--x", "COLON 0 | EOF 4", ""},
      {"[", "LEFT_PAREN 0 | EOF 1", "0: illegal character, replaced by \"(\""},
      {"{", "LEFT_PAREN 0 | EOF 1", "0: illegal character, replaced by \"(\""},
      {"]", "RIGHT_PAREN 0 | EOF 1", "0: illegal character, replaced by \")\""},
      {"}", "RIGHT_PAREN 0 | EOF 1", "0: illegal character, replaced by \")\""},
      {".5", "INTEGER_LITERAL 1 | EOF 2", "0: numeric literal cannot start with point"},
  };
  Check_Cases(Cases);
}

TEST_F(ProjectScanner, IllegalCharactersAreSkipped) {
  // An illegal character yields no token: its offset is reported and the scan goes on, so in "a
  // $b" the message is at 2 and b at 3. The escape character gets the wide-character message
  // instead, and tabs before a token pass silently. The split "a\x1a" "b" keeps b out of the hex
  // escape.
  constexpr Case Cases[] = {
      {"#", "EOF 1", "0: illegal character"},
      {"a $b", "IDENTIFIER 0 a | IDENTIFIER 3 b | EOF 4", "2: illegal character"},
      {std::string_view("\x01", 1), "EOF 1", "0: illegal character"},
      {"\x7f", "EOF 1", "0: illegal character"},
      {"\x9b", "EOF 1", "0: illegal character"},
      {"\x1b", "EOF 1", "0: illegal wide character, check -kevaW switch"},
      // An end-of-file character inside the text is passed silently.
      {"a\x1a" "b", "IDENTIFIER 0 a | IDENTIFIER 2 b | EOF 3", ""},
      {"\t\tx", "IDENTIFIER 2 x | EOF 3", ""},
  };
  Check_Cases(Cases);
}

TEST_F(ProjectScanner, SpecialCharactersOnlyWhenAllowed) {
  // Marks characters that then scan as SPECIAL tokens; the marks last until
  // Reset_Special_Characters, so they hold for every case of the table below.
  Project_Scanner::Allow_Special_Char('#');
  Project_Scanner::Allow_Special_Char('_');
  Project_Scanner::Allow_Special_Char('a');  // not a special character: ignored
  constexpr Case Cases[] = {
      {"#", "SPECIAL 0 | EOF 1", ""},
      {"_", "SPECIAL 0 | EOF 1", ""},
      {"a$", "IDENTIFIER 0 a | EOF 2", "1: illegal character"},
  };
  Check_Cases(Cases);
  // Tokens::Special_Character holds the character of the last SPECIAL token, here the '#' after x.
  Scan_Text("x #");
  EXPECT_EQ('#', Tokens::Special_Character);
  // Resetting drops every mark, so a lone '#' is an illegal character again.
  Project_Scanner::Reset_Special_Characters();
  // Cleared after the reset so that only the report of the next scan is compared.
  Errutil::Reset_Messages();
  EXPECT_EQ("EOF 1", Scan_Text("#"));
  EXPECT_EQ("0: illegal character", Messages());
}

TEST_F(ProjectScanner, IdentifiersAreFoldedAndEncoded) {
  // Identifiers are folded to lower case. A doubled underline is kept once, with a message at the
  // second one; a trailing underline ends the name before the blank, and a leading one is kept. A
  // bracket code that names a letter is folded like a typed letter, while "0101" stays in encoded
  // form with a message. A malformed code is reported where it breaks off, and a square bracket
  // outside a valid code becomes a parenthesis.
  constexpr Case Cases[] = {
      {"Abc_Def9", "IDENTIFIER 0 abc_def9 | EOF 8", ""},
      {"   x", "IDENTIFIER 3 x | EOF 4", ""},
      {"a__b", "IDENTIFIER 0 a_b | EOF 4", "1: two consecutive underlines not permitted"},
      {"ab_ c", "IDENTIFIER 0 ab | IDENTIFIER 4 c | EOF 5",
       "2: identifier cannot end with underline"},
      {"_ab", "IDENTIFIER 0 _ab | EOF 3", "0: identifier cannot start with underline"},
      {"12abc", "INTEGER_LITERAL 0 | IDENTIFIER 2 abc | EOF 5",
       "2: delimiter required between literal and identifier"},
      // Code page 437: 0x81 is a lower-case letter, 0x9a its capital.
      {"\x81x\x9a", "IDENTIFIER 0 U81xU81 | EOF 3", ""},
      {"[\"41\"]bc", "IDENTIFIER 0 abc | EOF 8", ""},
      {"a[\"0101\"]b", "IDENTIFIER 0 aW0101b | EOF 10",
       "1: wide character not allowed in identifier"},
      {"a[\"4\"]", "IDENTIFIER 0 a | RIGHT_PAREN 5 | EOF 6",
       "4: illegal wide character, check -kevaW switch / "
       "5: illegal character, replaced by \")\""},
      {"a[1]", "IDENTIFIER 0 a | LEFT_PAREN 1 | INTEGER_LITERAL 2 | RIGHT_PAREN 3 | EOF 4",
       "1: illegal character, replaced by \"(\" / 3: illegal character, replaced by \")\""},
  };
  Check_Cases(Cases);
}

TEST_F(ProjectScanner, ReservedWordsInAnyCase) {
  // Reserved words match in any case, but only as whole words, so "packages" is an identifier;
  // reserved-word tokens carry no name in the dump.
  constexpr Case Cases[] = {
      {"Package PACKAGE is", "PACKAGE 0 | PACKAGE 8 | IS 16 | EOF 18", ""},
      {"end case others", "END 0 | CASE 4 | OTHERS 9 | EOF 15", ""},
      {"for use renames", "FOR 0 | USE 4 | RENAMES 8 | EOF 15", ""},
      {"type with null", "TYPE 0 | WITH 5 | NULL 10 | EOF 14", ""},
      {"abstract until", "ABSTRACT 0 | UNTIL 9 | EOF 14", ""},
      {"packages", "IDENTIFIER 0 packages | EOF 8", ""},
  };
  Check_Cases(Cases);
}

TEST_F(ProjectScanner, Ada83WordsAreIdentifiersWithoutAda95Mode) {
  // With Ada_95_Mode off, abstract and tagged come back as identifiers while range keeps its
  // reserved token.
  Options::Settings.Ada_95_Mode = false;
  EXPECT_EQ("IDENTIFIER 0 abstract | IDENTIFIER 9 tagged | RANGE 16 | EOF 21",
            Scan_Text("abstract tagged range"));
}

TEST_F(ProjectScanner, ProjectWordsAreReservedOnceMarked) {
  // Reserved-word lookup goes through the flag byte of the folded name: while project is unmarked,
  // all three casings scan as one identifier name.
  EXPECT_EQ("IDENTIFIER 0 project | IDENTIFIER 8 project | IDENTIFIER 16 project | EOF 23",
            Scan_Text("project Project PROJECT"));
  // Storing a token kind in a name's flag byte makes every casing of that name scan as the keyword
  // from the next scan on.
  Namet::Set_Flag_Byte(Snames::Name_Project, uint8_t(Token_Kind::TOK_PROJECT));
  Namet::Set_Flag_Byte(Snames::Name_Extends, uint8_t(Token_Kind::TOK_EXTENDS));
  EXPECT_EQ("PROJECT 0 | PROJECT 8 | PROJECT 16 | EXTENDS 24 | EOF 31",
            Scan_Text("project Project PROJECT extends"));
}

TEST_F(ProjectScanner, StringLiterals) {
  // A doubled quote inside a literal gives one quote, and an empty literal has an empty name,
  // hence the two blanks in its dump. A tab or control character in a string is reported but kept
  // in the text, while a byte above the ASCII range passes. "[x" is no bracket code and stays as
  // typed. After a malformed code the scan resumes at the ']', which becomes a parenthesis, and
  // the closing quote opens a new literal that the end of the text cuts off.
  constexpr Case Cases[] = {
      {"\"abc\"", "STRING_LITERAL 0 abc | EOF 5", ""},
      {"\"a\"\"b\"", "STRING_LITERAL 0 a\"b | EOF 6", ""},
      {"\"\"", "STRING_LITERAL 0  | EOF 2", ""},
      // Operator symbols end as string literals named by their text.
      {"\"+\"", "STRING_LITERAL 0 + | EOF 3", ""},
      {"\"AND\"", "STRING_LITERAL 0 AND | EOF 5", ""},
      {"%abc%", "STRING_LITERAL 0 abc | EOF 5", ""},
      {"%a\"b%", "STRING_LITERAL 0 a\"b | EOF 5",
       "2: quote not allowed in percent delimited string"},
      {"\"a\tb\"", "STRING_LITERAL 0 a\tb | EOF 5", "2: horizontal tab not allowed in string"},
      {std::string_view("\"a\x01" "b\"", 5), "STRING_LITERAL 0 a\x01" "b | EOF 5",
       "2: control character not allowed in string"},
      {"\"\x82\"", "STRING_LITERAL 0 \x82 | EOF 3", ""},
      {"\"[\"41\"]\"", "STRING_LITERAL 0 A | EOF 8", ""},
      {"\"[x\"", "STRING_LITERAL 0 [x | EOF 4", ""},
      {"\"a[\"0101\"]\"", "STRING_LITERAL 0 a[\"0101\"] | EOF 11",
       "0: wide character not allowed in string literal"},
      {"\"[\"4x\"]\"", "STRING_LITERAL 0   | RIGHT_PAREN 6 | STRING_LITERAL 7  | EOF 8",
       "4: illegal wide character, check -kevaW switch / "
       "6: illegal character, replaced by \")\" / 8: missing string quote"},
  };
  Check_Cases(Cases);
}

// A character written by its bracket code is checked as if typed raw, so no
// control character reaches a string's text without a message.
TEST_F(ProjectScanner, BracketCodesGetTheChecksOfTheRawCharacter) {
  // Each message stands at the offset of its code's '[' (2 in the first case), one per code. The
  // NUL case's dump is built with its length, 26: 17 characters before the NUL, the NUL itself and
  // 8 after it.
  constexpr Case Cases[] = {
      {"\"a[\"0A\"]b\"", "STRING_LITERAL 0 a\nb | EOF 10",
       "2: control character not allowed in string"},
      {"\"[\"09\"]\"", "STRING_LITERAL 0 \t | EOF 8", "1: horizontal tab not allowed in string"},
      {"\"[\"0d\"]\"", "STRING_LITERAL 0 \r | EOF 8", "1: control character not allowed in string"},
      {"\"[\"00\"]\"", std::string_view("STRING_LITERAL 0 \0 | EOF 8", 26),
       "1: control character not allowed in string"},
      {"\"[\"1F\"]\"", "STRING_LITERAL 0 \x1f | EOF 8", "1: control character not allowed in string"},
      {"\"[\"7F\"]\"", "STRING_LITERAL 0 \x7f | EOF 8", "1: control character not allowed in string"},
      // The same codes one step inside the printable ranges pass.
      {"\"[\"20\"][\"7E\"][\"80\"][\"FF\"]\"", "STRING_LITERAL 0  ~\x80\xff | EOF 26", ""},
      // Every code is checked, in every literal.
      {"\"[\"0A\"][\"09\"]\"\n\"x[\"09\"]\"",
       "STRING_LITERAL 0 \n\t | STRING_LITERAL 15 x\t | EOF 24",
       "1: control character not allowed in string / 7: horizontal tab not allowed in string / "
       "17: horizontal tab not allowed in string"},
  };
  Check_Cases(Cases);
}

TEST_F(ProjectScanner, UnterminatedStringLiterals) {
  // An unclosed string ends at the line end, or at the carriage return before it, with the message
  // at that offset. A trailing ";", ");" or "&" with blanks is handed back as tokens, so "\"abc);"
  // yields abc, RIGHT_PAREN 4 and SEMICOLON 5. A lone ")" stays in the text and moves the message
  // to 5, and a final apostrophe draws the terminator message instead.
  constexpr Case Cases[] = {
      {"\"abc\n", "STRING_LITERAL 0 abc | EOF 5", "4: missing string quote"},
      {"\"abc\r\n", "STRING_LITERAL 0 abc | EOF 6", "4: missing string quote"},
      {"\"abc;\n", "STRING_LITERAL 0 abc | SEMICOLON 4 | EOF 6", "4: missing string quote"},
      {"\"abc);\n", "STRING_LITERAL 0 abc | RIGHT_PAREN 4 | SEMICOLON 5 | EOF 7",
       "4: missing string quote"},
      {"\"abc)\n", "STRING_LITERAL 0 abc) | EOF 6", "5: missing string quote"},
      {"\"abc &  \n", "STRING_LITERAL 0 abc | AMPERSAND 5 | EOF 9", "4: missing string quote"},
      {"\"abc'\n", "STRING_LITERAL 0 abc | EOF 6", "4: incorrect string terminator character"},
      {"\"a\"\"\n", "STRING_LITERAL 0 a\" | EOF 5", "4: missing string quote"},
      {"\" ;\n", "STRING_LITERAL 0   | SEMICOLON 2 | EOF 4", "2: missing string quote"},
  };
  Check_Cases(Cases);
}

TEST_F(ProjectScanner, ApostrophesAndCharacterLiterals) {
  // Character literals are named with a leading Q, or with QU and a code for characters such as
  // the apostrophe and the tab, as the dumps show. After an identifier, a right parenthesis, a
  // numeric literal or the words all and range, an apostrophe is its own token and starts no
  // literal. A longer text between apostrophes is read as a string, with a message at 0 and a
  // doubled apostrophe standing for one.
  constexpr Case Cases[] = {
      {"'x'", "CHAR_LITERAL 0 Qx | EOF 3", ""},
      {"'''", "CHAR_LITERAL 0 QU27 | EOF 3", ""},
      {"('x')", "LEFT_PAREN 0 | CHAR_LITERAL 1 Qx | RIGHT_PAREN 4 | EOF 5", ""},
      {"a'b", "IDENTIFIER 0 a | APOSTROPHE 1 | IDENTIFIER 2 b | EOF 3", ""},
      {"x)'y", "IDENTIFIER 0 x | RIGHT_PAREN 1 | APOSTROPHE 2 | IDENTIFIER 3 y | EOF 4", ""},
      {"1'", "INTEGER_LITERAL 0 | APOSTROPHE 1 | EOF 2", ""},
      {"all'x", "ALL 0 | APOSTROPHE 3 | IDENTIFIER 4 x | EOF 5", ""},
      {"range'x", "RANGE 0 | APOSTROPHE 5 | IDENTIFIER 6 x | EOF 7", ""},
      {"'[\"41\"]'", "CHAR_LITERAL 0 QU41 | EOF 8", ""},
      {"'[\"41\"]", "CHAR_LITERAL 0 QU41 | EOF 7", "7: missing apostrophe"},
      {"'\t'", "CHAR_LITERAL 0 QU09 | EOF 3", "1: illegal character"},
      {"'abc'", "STRING_LITERAL 0 abc | EOF 5",
       "0: strings are delimited by double quote character"},
      {"'abc''d'", "STRING_LITERAL 0 abc'd | EOF 8",
       "0: strings are delimited by double quote character"},
      // The line end inside stays a line end.
      {"'\n'", "CHAR_LITERAL 0 QU0a | APOSTROPHE 2 | EOF 3", "1: illegal character"},
  };
  Check_Cases(Cases);
}

TEST_F(ProjectScanner, CommentsAreSkippedOrReturned) {
  // Comments run to the line end and are dropped. A tab, an escape or a byte above the ASCII range
  // inside one passes silently, but the control character 0x01 is reported at its offset; "---" is
  // a single comment.
  constexpr Case Skipped[] = {
      {"-- hello\nx", "IDENTIFIER 9 x | EOF 10", ""},
      {"x -- c", "IDENTIFIER 0 x | EOF 6", ""},
      {"-- a\tb \x1b \x82\n", "EOF 11", ""},
      {std::string_view("--a\x01" "b\ny", 7), "IDENTIFIER 6 y | EOF 7", "3: illegal character"},
      {"---", "EOF 3", ""},
  };
  Check_Cases(Skipped);
  // From here on comments come back as COMMENT tokens whose dump shows the text after "--" in
  // brackets, empty for a bare "--".
  Project_Scanner::Set_Comment_Tokens(true);
  constexpr Case Returned[] = {
      {"-- word\nx", "COMMENT 0 [ word] | IDENTIFIER 8 x | EOF 9", ""},
      {"x --", "IDENTIFIER 0 x | COMMENT 2 [] | EOF 4", ""},
  };
  Check_Cases(Returned);
}

TEST_F(ProjectScanner, LineEndsAsTokens) {
  // Each line end becomes an END_OF_LINE token at its first character; a CR LF or LF CR pair
  // counts as one line end, and so does a lone CR.
  Project_Scanner::Set_Line_End_Tokens(true);
  constexpr Case Cases[] = {
      {"a\nb", "IDENTIFIER 0 a | END_OF_LINE 1 | IDENTIFIER 2 b | EOF 3", ""},
      {"a\r\nb\r\n", "IDENTIFIER 0 a | END_OF_LINE 1 | IDENTIFIER 3 b | END_OF_LINE 4 | EOF 6", ""},
      {"a\n\rb", "IDENTIFIER 0 a | END_OF_LINE 1 | IDENTIFIER 3 b | EOF 4", ""},
      {"a\rb", "IDENTIFIER 0 a | END_OF_LINE 1 | IDENTIFIER 2 b | EOF 3", ""},
      // A vertical tab or form feed ends no physical line.
      {"a\vb\fc", "IDENTIFIER 0 a | IDENTIFIER 2 b | IDENTIFIER 4 c | EOF 5", ""},
      {"\n\n", "END_OF_LINE 0 | END_OF_LINE 1 | EOF 2", ""},
  };
  Check_Cases(Cases);
}

TEST_F(ProjectScanner, CrLfFileHasTheLinesAndColumnsOfItsText) {
  Sinput::File_Index file = Scanner_Test::Load_Text(
      "project P is\r\n   for X use \"y\";\r\nend P;\r\n");
  EXPECT_EQ(
      "IDENTIFIER 0 project | IDENTIFIER 8 p | IS 10 | FOR 17 | IDENTIFIER 21 x | USE 23 | "
      "STRING_LITERAL 27 y | SEMICOLON 30 | END 33 | IDENTIFIER 37 p | SEMICOLON 38 | EOF 41",
      Scanner_Test::Scan_File(file));
  Sinput::Position first = Sinput::First_Position_Of(file);
  EXPECT_EQ(3, Sinput::Line_Count_Of(file));
  EXPECT_EQ(2, Sinput::Line_Of_Position(first + 17));
  EXPECT_EQ(4, Sinput::Column_Of_Position(first + 17));
  EXPECT_EQ(3, Sinput::Line_Of_Position(first + 33));
  EXPECT_EQ(1, Sinput::Column_Of_Position(first + 33));
  EXPECT_EQ("", Messages());
}

TEST_F(ProjectScanner, LiteralsAtTheVeryEndOfTheText) {
  struct End_Case {
    std::string_view literal;
    Token_Kind kind;
  };
  // Each literal is tried alone, followed by LF and followed by CR LF. It must come back as the
  // first token at offset 0, then EOF at the very end of the text, with no message.
  constexpr End_Case Cases[] = {
      {"123", Token_Kind::TOK_INTEGER_LITERAL}, {"16#FF#", Token_Kind::TOK_INTEGER_LITERAL},
      {"1.5", Token_Kind::TOK_REAL_LITERAL},    {"1E5", Token_Kind::TOK_INTEGER_LITERAL},
      {"\"s\"", Token_Kind::TOK_STRING_LITERAL}, {"'c'", Token_Kind::TOK_CHAR_LITERAL},
      {"name", Token_Kind::TOK_IDENTIFIER},      {"is", Token_Kind::TOK_IS},
  };
  for (std::string_view line_end : {"", "\n", "\r\n"}) {
    for (const End_Case& c : Cases) {
      std::string text = std::string(c.literal) + std::string(line_end);
      SCOPED_TRACE(text);
      Errutil::Reset_Messages();
      // Start sets the scanner on the loaded file; tokens are then pulled one at a time with
      // Next_Token, which leaves their kind and position in the Tokens globals.
      Project_Scanner::Start(-1, Scanner_Test::Load_Text(text));
      Project_Scanner::Next_Token();
      EXPECT_EQ(c.kind, Tokens::Current_Token);
      EXPECT_EQ(0, Scanner_Test::Offset_Of(Tokens::Token_Position));
      Project_Scanner::Next_Token();
      EXPECT_EQ(Token_Kind::TOK_EOF, Tokens::Current_Token);
      // EOF is placed at the text's length, past any trailing line end.
      EXPECT_EQ(int32_t(text.size()), Scanner_Test::Offset_Of(Tokens::Token_Position));
      EXPECT_EQ("", Messages());
    }
  }
}

TEST_F(ProjectScanner, OpenLiteralsEndAtTheEndOfTheText) {
  // At the end of the text an open string gets "missing string quote". A trailing blank is not
  // kept, so "\"abc " still names abc, with the message at 4. A lone apostrophe, or one before x,
  // starts a string and draws two messages. An unfinished bracket code, based part or exponent is
  // reported at the end offset.
  constexpr Case Cases[] = {
      {"\"abc", "STRING_LITERAL 0 abc | EOF 4", "4: missing string quote"},
      {"\"abc ", "STRING_LITERAL 0 abc | EOF 5", "4: missing string quote"},
      {"%ab", "STRING_LITERAL 0 ab | EOF 3", "3: missing string quote"},
      {"\"", "STRING_LITERAL 0  | EOF 1", "1: missing string quote"},
      {"'", "STRING_LITERAL 0  | EOF 1",
       "0: strings are delimited by double quote character / 1: missing string quote"},
      {"'x", "STRING_LITERAL 0 x | EOF 2",
       "0: strings are delimited by double quote character / 2: missing string quote"},
      {"'[\"", "CHAR_LITERAL 0 QU00 | EOF 3",
       "3: illegal wide character, check -kevaW switch / 3: missing apostrophe"},
      {"\"[\"4", "STRING_LITERAL 0   | EOF 4",
       "4: illegal wide character, check -kevaW switch / 4: missing string quote"},
      {"a[\"", "IDENTIFIER 0 a | EOF 3", "3: illegal wide character, check -kevaW switch"},
      {"16#F", "INTEGER_LITERAL 0 | EOF 4", "4: missing #"},
      {"1E", "INTEGER_LITERAL 0 | EOF 2", "2: digit expected"},
  };
  Check_Cases(Cases);
}

TEST_F(ProjectScanner, EndOfFileIsReturnedAgainAndAgain) {
  // "x" gives IDENTIFIER, then EOF at 1; the loop asks for three more tokens past that.
  Project_Scanner::Start(-1, Scanner_Test::Load_Text("x"));
  Project_Scanner::Next_Token();
  for (int i = 0; i < 3; i++) {
    Project_Scanner::Next_Token();
    EXPECT_EQ(Token_Kind::TOK_EOF, Tokens::Current_Token);
    EXPECT_EQ(1, Scanner_Test::Offset_Of(Tokens::Token_Position));
  }
  // Calls past the end leave both the current and the previous token at EOF.
  EXPECT_EQ(Token_Kind::TOK_EOF, Tokens::Previous_Token);
}

TEST_F(ProjectScanner, LongLines) {
  // 255 characters is the longest line without a message; at 256 the message stands at offset 255,
  // the first character past the limit.
  std::string line_255(255, 'a');
  std::string line_256(256, 'a');
  std::string tokens_255 = "IDENTIFIER 0 " + line_255 + " | EOF 256";
  std::string tokens_256 = "IDENTIFIER 0 " + line_256 + " | EOF 257";
  EXPECT_EQ(tokens_255, Scan_Text(line_255 + "\n"));
  EXPECT_EQ("", Messages());
  EXPECT_EQ(tokens_256, Scan_Text(line_256 + "\n"));
  EXPECT_EQ("255: this line is too long", Messages());
  // The last line is measured even without a line end, and only once.
  Errutil::Reset_Messages();
  // "x\n" puts the long line at offset 2, so its message lands at 2 + 255 = 257. The four calls
  // return x, the long identifier, EOF and EOF again, and the line is still reported once.
  Project_Scanner::Start(-1, Scanner_Test::Load_Text("x\n" + line_256));
  for (int i = 0; i < 4; i++) Project_Scanner::Next_Token();
  EXPECT_EQ(Token_Kind::TOK_EOF, Tokens::Current_Token);
  EXPECT_EQ("257: this line is too long", Messages());
  Errutil::Reset_Messages();
  // Blanks count toward the length: "a", 298 blanks, one more blank and b make 301 characters, so
  // the message is at 255 although no token stands there.
  EXPECT_EQ("IDENTIFIER 0 a | IDENTIFIER 300 b | EOF 301",
            Scan_Text("a" + std::string(298, ' ') + " b"));
  EXPECT_EQ("255: this line is too long", Messages());
}

// A name longer than the work buffer is kept to the buffer's length; such a
// name stands on a line that is far too long, and that line is reported.
TEST_F(ProjectScanner, VeryLongNamesAreCutAndTheirLinesReported) {
  std::string long_text(100000, 'x');
  // A quoted run of 100000 x, a line end, then another 100000 x with no line end.
  Project_Scanner::Start(-1, Scanner_Test::Load_Text("\"" + long_text + "\"\n" + long_text));
  Project_Scanner::Next_Token();
  EXPECT_EQ(Token_Kind::TOK_STRING_LITERAL, Tokens::Current_Token);
  // The string's name is cut to Max_Work_Length characters, and the identifier's below is cut the
  // same way.
  EXPECT_EQ(size_t(Namet::Max_Work_Length), Namet::Text_Of(Tokens::Current_Token_Name).size());
  Project_Scanner::Next_Token();
  EXPECT_EQ(Token_Kind::TOK_IDENTIFIER, Tokens::Current_Token);
  EXPECT_EQ(size_t(Namet::Max_Work_Length), Namet::Text_Of(Tokens::Current_Token_Name).size());
  Project_Scanner::Next_Token();
  EXPECT_EQ(Token_Kind::TOK_EOF, Tokens::Current_Token);
  EXPECT_EQ("255: this line is too long / 100258: this line is too long", Messages());
}

TEST_F(ProjectScanner, ObsolescentCharactersWarnWhenAsked) {
  // With obsolescence warnings on, each obsolescent character gets two warnings at its offset, one
  // naming it and one naming its replacement. In "16:F:" the first colon is at 2.
  Options::Settings.Obsolescence_Warnings = true;
  constexpr Case Cases[] = {
      {"!", "VERTICAL_BAR 0 | EOF 1",
       "0: warning: use of \"!\" is an obsolescent feature (RM J.2(2)) / "
       "0: warning: use \"|\" instead"},
      {"%a%", "STRING_LITERAL 0 a | EOF 3",
       "0: warning: use of \"%\" is an obsolescent feature (RM J.2(4)) / "
       "0: warning: use \"\"\" instead"},
      {"16:F:", "INTEGER_LITERAL 0 | EOF 5",
       "2: warning: use of \":\" is an obsolescent feature (RM J.2(3)) / "
       "2: warning: use \"#\" instead"},
  };
  Check_Cases(Cases);
}

TEST_F(ProjectScanner, BasedPartEndsAtTheFirstCharacterThatIsNoExtendedDigit) {
  // In "16#FG#" the based part stops at G: the stop is reported there, G starts the identifier g
  // with a delimiter message, and the closing '#' is then an illegal character. A double point
  // also ends the based part, so "16#1..2" yields a literal, DOT_DOT and 2.
  constexpr Case Cases[] = {
      {"16#FG#", "INTEGER_LITERAL 0 | IDENTIFIER 4 g | EOF 6",
       "4: extended digit expected / 4: delimiter required between literal and identifier / "
       "5: illegal character"},
      {"2#1x#", "INTEGER_LITERAL 0 | IDENTIFIER 3 x | EOF 5",
       "3: extended digit expected / 3: delimiter required between literal and identifier / "
       "4: illegal character"},
      {"16#1.#", "REAL_LITERAL 0 | EOF 6", "4: real literal cannot end with point"},
      {"16#1..2", "INTEGER_LITERAL 0 | DOT_DOT 4 | INTEGER_LITERAL 6 | EOF 7", "4: missing #"},
      {"16#A#;", "INTEGER_LITERAL 0 | SEMICOLON 5 | EOF 6", ""},
  };
  Check_Cases(Cases);
}

// An integer literal, its value (-1: no value) and its messages.
struct Integer_Case {
  std::string_view text;
  // Expected Tokens::Integer_Literal_Value, or -1 when it must be No_Uint.
  int64_t value;
  std::string_view messages;
};

TEST_F(ProjectScanner, IntegerLiteralValues) {
  // Values survive most errors: "2#12#" reports the digit 2 yet keeps 1 x 2 + 2 = 4, and "1__0"
  // keeps 10. An exponent scales the value, so 16#F#E1 gives 15 x 16 = 240. A negative exponent
  // leaves No_Uint, and so does a huge one such as 999999999, with no message.
  constexpr Integer_Case Cases[] = {
      {"123", 123, ""},
      {"1_000", 1000, ""},
      {"16#FF#", 255, ""},
      {"16#ff#", 255, ""},
      {"2#1010_1010#", 170, ""},
      {"16:ff:", 255, ""},
      {"1E3", 1000, ""},
      {"1e+3", 1000, ""},
      {"16#F#E1", 240, ""},
      {"1234567890123456789", 1234567890123456789, ""},
      // The message is a serious error, after which a scaled value is not kept.
      {"1E-3", -1, "2: negative exponent not allowed for integer literal"},
      {"1__0", 10, "2: two consecutive underlines not permitted"},
      {"1_", 1, "2: digit expected"},
      {"17#1#", 1, "0: base not 2-16"},
      {"1#1#", 1, "0: base not 2-16"},
      {"2#12#", 4, "3: digit >= base"},
      {"16#FF:", 255, "5: based number delimiters must match"},
      // The based part ends at the character that is no extended digit; a
      // closing delimiter after it is a character of its own.
      {"16##", 0, "3: extended digit expected / 3: illegal character"},
      {"16#F_#", 15, "5: extended digit expected / 5: illegal character"},
      {"1#", 0, "0: base not 2-16 / 2: extended digit expected"},
      {"1E999999999", -1, ""},
      {"0E99999999999999999999", -1, ""},
  };
  for (const Integer_Case& c : Cases) {
    SCOPED_TRACE(c.text);
    Errutil::Reset_Messages();
    std::string tokens = Scan_Text(c.text);
    // Every text must scan as one literal running to its end, whatever messages it raises.
    EXPECT_EQ("INTEGER_LITERAL 0 | EOF " + std::to_string(c.text.size()), tokens);
    // -1 marks a value that must be dropped, so that case is compared with No_Uint instead of
    // being converted.
    if (c.value < 0) {
      EXPECT_EQ(Uintp::No_Uint, Tokens::Integer_Literal_Value);
    } else {
      EXPECT_TRUE(Uintp::Equal(Uintp::Of_Long_Integer(c.value), Tokens::Integer_Literal_Value));
    }
    EXPECT_EQ(c.messages, Messages());
  }
}

TEST_F(ProjectScanner, LongLiteralsKeepTheirValue) {
  // 10 ** 200 + 7, written out in full.
  std::string text = "1" + std::string(199, '0') + "7";
  Scan_Text(text);
  // 201 digits are beyond any fixed-width integer, so the expected value is built and compared
  // with Uintp arithmetic.
  Uintp::Uint expected = Uintp::Sum_Int(Uintp::Power_Ints(10, 200), 7);
  EXPECT_TRUE(Uintp::Equal(expected, Tokens::Integer_Literal_Value));
}

TEST_F(ProjectScanner, LiteralsBeyondAThousandSignificantDigitsKeepNoValue) {
  // Each text is also too long a line, which the scanner reports.
  const std::string zeros(999, '0');
  struct Long_Case {
    std::string title;
    std::string text;
    bool keeps_value;
    std::string messages;
  };
  // The limit is on significant digits: 1 followed by 999 zeros, 1000 digits, keeps a value, and
  // one more digit drops it. Leading zeros don't count, an underline doesn't help, and over-long
  // based parts and exponents drop the value too, though a long base alone keeps it. In the last
  // case the digit 2 after "2#1" and 999 zeros stands at 3 + 999 = 1002.
  const Long_Case cases[] = {
      {"a thousand digits", "1" + zeros, true, ""},
      {"one more", "1" + zeros + "0", false, ""},
      {"leading zeros do not count", zeros + zeros + "42", true, ""},
      {"an underline between the digits", "1_" + zeros + "0", false, ""},
      {"a based literal", "16#1" + zeros + "0#", false, ""},
      {"a base of that length", "1" + zeros + "0#1#", true, "0: base not 2-16 / "},
      {"an exponent of that length", "1E1" + zeros + "0", false, ""},
      // The digits after the limit are still checked.
      {"a digit beyond the base", "2#1" + zeros + "2#", false, "1002: digit >= base / "},
  };
  for (const Long_Case& c : cases) {
    SCOPED_TRACE(c.title);
    Errutil::Reset_Messages();
    EXPECT_EQ("INTEGER_LITERAL 0 | EOF " + std::to_string(c.text.size()), Scan_Text(c.text));
    EXPECT_EQ(c.keeps_value, Tokens::Integer_Literal_Value != Uintp::No_Uint);
    // Each case's own messages end in " / " so that the line-length report, raised for every text
    // here, follows them.
    EXPECT_EQ(c.messages + "255: this line is too long", Messages());
  }
  // 10 ** 999 is the thousand-digit case read exactly; the 1998 leading zeros of the second text
  // leave just 42.
  Uintp::Uint thousand = Uintp::Power_Ints(10, 999);
  Scan_Text("1" + zeros);
  EXPECT_TRUE(Uintp::Equal(thousand, Tokens::Integer_Literal_Value));
  Scan_Text(zeros + zeros + "42");
  EXPECT_TRUE(Uintp::Equal_Int(Tokens::Integer_Literal_Value, 42));

  // A real literal keeps its value at 1000 digits around the point (1 and 999 zeros) and drops it
  // at 1001.
  EXPECT_EQ("REAL_LITERAL 0 | EOF 1002", Scan_Text("1." + zeros + "0"));
  EXPECT_EQ(Urealp::No_Ureal, Tokens::Real_Literal_Value);
  EXPECT_EQ("REAL_LITERAL 0 | EOF 1001", Scan_Text("1." + zeros));
  EXPECT_NE(Urealp::No_Ureal, Tokens::Real_Literal_Value);
}

TEST_F(ProjectScanner, IntegerValueWithExponentIsDroppedAfterSeriousErrors) {
  // A serious error reported before the scan drops a value that an exponent would scale, while a
  // plain literal keeps its value even with that error still listed.
  Errutil::Report_Error("earlier error", Sinput::No_Position);
  Scan_Text("1E3");
  EXPECT_EQ(Uintp::No_Uint, Tokens::Integer_Literal_Value);
  Scan_Text("123");
  EXPECT_TRUE(Uintp::Equal_Int(Tokens::Integer_Literal_Value, 123));
}

// A real literal, its value as numerator x base ** -denominator, and its
// messages.
struct Real_Case {
  std::string_view text;
  std::string_view tokens;
  int32_t numerator;
  // Power of base that divides the numerator; it is negative when the exponent multiplies, so
  // 2.5e2 is 25 x 10 ** 1 with -1 here.
  int32_t denominator;
  // 10 for decimal literals, otherwise the literal's own base.
  int32_t base;
  std::string_view messages;
};

TEST_F(ProjectScanner, RealLiteralValues) {
  // The digits on both sides of the point form the numerator: 1.5E-3 is 15 x 10 ** -4, and 16#F.8#
  // is 248 x 16 ** -1, that is 15.5. A second point is dropped with a message, so 1.2.3 becomes
  // 123 x 10 ** -2.
  constexpr Real_Case Cases[] = {
      {"1.5", "REAL_LITERAL 0 | EOF 3", 15, 1, 10, ""},
      {"1.5E-3", "REAL_LITERAL 0 | EOF 6", 15, 4, 10, ""},
      {"2.5e2", "REAL_LITERAL 0 | EOF 5", 25, -1, 10, ""},
      {"16#F.8#", "REAL_LITERAL 0 | EOF 7", 248, 1, 16, ""},
      {"1.", "REAL_LITERAL 0 | EOF 2", 1, 0, 10, "1: real literal cannot end with point"},
      {"1.2.3", "REAL_LITERAL 0 | EOF 5", 123, 2, 10, "3: duplicate point ignored"},
  };
  for (const Real_Case& c : Cases) {
    SCOPED_TRACE(c.text);
    Errutil::Reset_Messages();
    EXPECT_EQ(c.tokens, Scan_Text(c.text));
    Urealp::Ureal value = Tokens::Real_Literal_Value;
    EXPECT_TRUE(Uintp::Equal_Int(Urealp::Numerator(value), c.numerator));
    EXPECT_TRUE(Uintp::Equal_Int(Urealp::Denominator(value), c.denominator));
    EXPECT_EQ(c.base, Urealp::Base_Of(value));
    EXPECT_EQ(c.messages, Messages());
  }
  // Two points after a digit form the range delimiter, not a real literal.
  EXPECT_EQ("INTEGER_LITERAL 0 | DOT_DOT 1 | INTEGER_LITERAL 3 | EOF 4", Scan_Text("1..2"));
}

TEST_F(ProjectScanner, StartMarksReservedWordsAndResetsTheState) {
  // Clearing the flag byte of package first shows that Start marks the reserved words again.
  Namet::Set_Flag_Byte(Snames::Name_Package, 0);
  Sinput::File_Index file = Scanner_Test::Load_Text("  package");
  Project_Scanner::Start(-1, file);
  // Start only positions the scanner: no token is read yet, the scan position is past the two
  // leading blanks, and the file becomes Sinput::Current_File.
  EXPECT_EQ(Token_Kind::NO_TOKEN, Tokens::Current_Token);
  EXPECT_EQ(Namet::Null_Name, Tokens::Current_Token_Name);
  EXPECT_EQ(2, Scanner_Test::Offset_Of(Tokens::Scan_Position));
  EXPECT_EQ(2, Tokens::Start_Column);
  EXPECT_EQ(file, Sinput::Current_File);
  Project_Scanner::Next_Token();
  EXPECT_EQ(Token_Kind::TOK_PACKAGE, Tokens::Current_Token);
  // A reserved word carries no name, and the previous token is still NO_TOKEN after the first
  // call.
  EXPECT_EQ(Namet::Null_Name, Tokens::Current_Token_Name);
  EXPECT_EQ(Token_Kind::NO_TOKEN, Tokens::Previous_Token);
}

TEST_F(ProjectScanner, TokenCasingOfTheCurrentToken) {
  // Token_Casing reports the casing of the current token's text: mixed for Source_Dirs, upper for
  // ABC and lower for abc.
  Project_Scanner::Start(-1, Scanner_Test::Load_Text("Source_Dirs ABC abc"));
  using Name_Casing::Casing_Kind;
  for (Casing_Kind expected :
       {Casing_Kind::MIXED_CASE, Casing_Kind::ALL_UPPER_CASE, Casing_Kind::ALL_LOWER_CASE}) {
    Project_Scanner::Next_Token();
    EXPECT_EQ(expected, Project_Scanner::Token_Casing());
  }
}

}  // namespace
