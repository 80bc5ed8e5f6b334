// Layout and letter-case checks applied by the scanner.
#include "style_checks.h"

#include <string_view>

#include "char_sets.h"
#include "errutil.h"
#include "options.h"
#include "style_switches.h"
#include "tokens.h"

namespace Style_Checks {

Namet::Name_Ref Label_Name = Namet::Null_Name;

namespace {

// Character codes the checks compare against: a blank, then horizontal tab, vertical tab and form
// feed by their ASCII values.
constexpr unsigned char Blank = ' ';
constexpr unsigned char HT = 9;
constexpr unsigned char VT = 11;
constexpr unsigned char FF = 12;

// Reads the current file's text as unsigned, so characters above 127 compare greater than Blank
// and count as non-blank in every test below.
unsigned char Char_At(Sinput::Position p) {
  return static_cast<unsigned char>(Sinput::Current_Text[p]);
}

// Codes 10 to 13 (line feed, vertical tab, form feed, carriage return) and the end-of-file
// character all end a line; End_Of_Line stops at the first of them.
bool Is_Line_End(unsigned char c) {
  return (c >= 10 && c <= 13) || c == static_cast<unsigned char>(Sinput::End_Of_File_Char);
}

// A check runs only when style checks as a whole are on and its own letter is set, so turning
// Style_Checks_On off silences every check that goes through here.
bool Switch_On(char letter) {
  return Options::Settings.Style_Checks_On && Style_Switches::Is_On(letter);
}

// Guards the reads of p - 1 below, which would fall before the file's first character.
bool Is_First_Of_File(Sinput::Position p) {
  return p <= Sinput::First_Position_Of(Sinput::Current_File);
}

// Position just past the last character of the line that holds p.
Sinput::Position End_Of_Line(Sinput::Position p) {
  while (!Is_Line_End(Char_At(p))) p++;
  return p;
}

// Only characters above Blank are reported, so a blank, tab or line end on either side of the
// token satisfies the rule.
void Require_Space_Around() {
  Require_Preceding_Space();
  Require_Following_Space();
}

}  // namespace

void Space_Required(Sinput::Position p) { Errutil::Report_Error("(style) space required", p); }

void Space_Not_Allowed(Sinput::Position p) {
  Errutil::Report_Error("(style) space not allowed", p);
}

void Require_Preceding_Space() {
  Sinput::Position token = Tokens::Token_Position;
  // Example: in "x:=1" the := token starts at 1 and the 'x' at 0 is above Blank, so the message
  // goes to 1.
  if (!Is_First_Of_File(token) && Char_At(token - 1) > Blank) Space_Required(token);
}

void Require_Following_Space() {
  if (Char_At(Tokens::Scan_Position) > Blank) Space_Required(Tokens::Scan_Position);
}

void Check_No_Space_Before() {
  Sinput::Position token = Tokens::Token_Position;
  // A token that opens its line may follow indentation: only blanks after the line's first
  // non-blank are reported, at the blank just before the token, e.g. 4 for the comma at 5 in "f (x
  // , y)".
  if (token > Tokens::First_Non_Blank_Position && Char_At(token - 1) <= Blank) {
    Space_Not_Allowed(token - 1);
  }
}

void Check_No_Space_After() {
  Sinput::Position s = Tokens::Scan_Position;
  while (Is_White_Space(static_cast<char>(Char_At(s)))) s++;
  bool comment_follows = Char_At(s) == '-' && Char_At(s + 1) == '-';
  // Blanks that lead to a "--" comment are allowed, as in "x'  -- c"; otherwise the message goes
  // to the first blank.
  if (s > Tokens::Scan_Position && !comment_follows) Space_Not_Allowed(Tokens::Scan_Position);
}

bool Is_White_Space(char c) { return c == ' ' || c == HT; }

Name_Casing::Casing_Kind Token_Casing() {
  const Sinput::Source_Text& text = Sinput::Current_Text;
  Sinput::Position first = Tokens::Token_Position;
  Sinput::Position length = Tokens::Scan_Position - first;
  // An empty or inverted token range classifies the empty text instead of slicing.
  if (length <= 0) return Name_Casing::Classify("");
  // Chars holds the text from position text.First onward, hence the offset when slicing out the
  // token.
  return Name_Casing::Classify(std::string_view(&text.Chars[first - text.First], size_t(length)));
}

bool Is_Box_Comment() {
  // Scan_Position is at the first hyphen, so the text starts two further on; the comment is a box
  // when that text has at least two characters and the last two before the line end are hyphens,
  // as in "--word--".
  Sinput::Position text_start = Tokens::Scan_Position + 2;
  Sinput::Position end = End_Of_Line(text_start);
  return end - 2 >= text_start && Char_At(end - 1) == '-' && Char_At(end - 2) == '-';
}

bool RM_Column_Check() { return Switch_On('l'); }

void Check_Apostrophe() {
  if (Switch_On('t')) Check_No_Space_After();
}

void Check_Arrow() {
  if (Switch_On('t')) Require_Space_Around();
}

void Check_Box() {
  // A box right after "(" needs no blank before it, so "(<>)" passes while "x<>" is reported at 1.
  if (Switch_On('t') && Tokens::Previous_Token != Tokens::Token_Kind::TOK_LEFT_PAREN) {
    Require_Preceding_Space();
  }
}

void Check_Colon() {
  if (Switch_On('t')) Require_Space_Around();
}

void Check_Colon_Equal() {
  if (Switch_On('t')) Require_Space_Around();
}

void Check_Comma() {
  if (!Switch_On('t')) return;
  Check_No_Space_Before();
  Require_Following_Space();
}

void Check_Dot_Dot() {
  if (Switch_On('t')) Require_Space_Around();
}

void Check_Left_Paren() {
  if (!Switch_On('t')) return;
  Sinput::Position token = Tokens::Token_Position;
  // Only an identifier character just before the paren calls for a blank: "f(x)" is reported at 1.
  if (!Is_First_Of_File(token) && Char_Sets::Identifier_Char[Char_At(token - 1)]) {
    Space_Required(token);
  }
  Check_No_Space_After();
}

void Check_Right_Paren() {
  if (Switch_On('t')) Check_No_Space_Before();
}

// A semicolon follows the comma's rules: no blank before it, a blank or line end after it.
void Check_Semicolon() { Check_Comma(); }

void Check_Vertical_Bar() {
  if (Switch_On('t')) Require_Space_Around();
}

void Check_HT() {
  if (Switch_On('h')) {
    // Reported at the tab itself, including tabs inside comments and at the start of a line.
    Errutil::Report_Error("(style) horizontal tab not allowed", Tokens::Scan_Position);
  }
}

void Check_Keyword_Casing() {
  if (Switch_On('k')) {
    Errutil::Report_Error("(style) reserved words must be all lower case", Tokens::Token_Position);
  }
}

void Check_Line_Terminator(int32_t length) {
  Sinput::Position scan = Tokens::Scan_Position;
  // Form feed and vertical tab are checked even on an empty line, before the length test below.
  if (Switch_On('f')) {
    if (Char_At(scan) == FF) Errutil::Report_Error("(style) form feed not allowed", scan);
    if (Char_At(scan) == VT) Errutil::Report_Error("(style) vertical tab not allowed", scan);
  }
  // An empty line has neither trailing blanks nor excess length to report.
  if (length == 0) return;
  if (Switch_On('b') && scan >= Tokens::First_Non_Blank_Position &&
      Is_White_Space(static_cast<char>(Char_At(scan - 1)))) {
    Sinput::Position first = scan - 1;
    // The run of blanks is walked back to its first blank but not past Line_Start: for "x  " then
    // a line feed, scan is 3 and the message goes to 1.
    while (first > Tokens::Line_Start && Is_White_Space(static_cast<char>(Char_At(first - 1)))) {
      first--;
    }
    Errutil::Report_Error("(style) trailing spaces not permitted", first);
  }
  // Reported at the first character past the limit: with a limit of 79 and a line starting at 80,
  // at 159.
  if (Switch_On('m') && length > Style_Switches::Max_Line_Length) {
    Errutil::Report_Error("(style) this line is too long",
                          Tokens::Line_Start + Style_Switches::Max_Line_Length);
  }
}

namespace {

bool Is_Exempt_Punctuation(unsigned char c) {
  // The ASCII ranges '!' to '/' and ':' to '?'; comment text starting with one of them, as in
  // "--!" or a line of hyphens, needs no blanks.
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '?');
}

// True when only hyphens remain up to the line end.
bool Rest_Is_Hyphens(Sinput::Position p) {
  while (Char_At(p) == '-') p++;
  return Is_Line_End(Char_At(p));
}

// The form of a comment that opens its line: its text starts after two
// blanks, or right after the hyphens when it is a line of punctuation.
void Check_Comment_Text(Sinput::Position after) {
  // after is the character after the two hyphens. One blank followed by text is reported at the
  // second position ("-- word" at 3) unless the comment is a box; text right after the hyphens
  // gives "two spaces required" ("--word" at 2), or "space required" when it is a box
  // ("--word--").
  unsigned char c = Char_At(after);
  if (c == Blank) {
    if (Char_At(after + 1) > Blank && !Is_Box_Comment()) Space_Required(after + 1);
  } else if (c > Blank && c < 127 && !Is_Exempt_Punctuation(c) && !Rest_Is_Hyphens(after)) {
    if (Is_Box_Comment()) {
      Space_Required(after);
    } else {
      Errutil::Report_Error("(style) two spaces required", after);
    }
  }
}

}  // namespace

void Check_Comment() {
  // Switch c and the indentation setting are read separately here, so the column test below runs
  // even without c.
  if (!Options::Settings.Style_Checks_On) return;
  Sinput::Position scan = Tokens::Scan_Position;
  Sinput::Position after = scan + 2;
  bool check_form = Style_Switches::Is_On('c');
  // A comment must not touch a preceding non-blank: in "x--c" the message goes to 1.
  if (check_form && !Is_First_Of_File(scan) && Char_At(scan - 1) > Blank) Space_Required(scan);
  if (scan == Tokens::First_Non_Blank_Position) {
    int32_t n = Style_Switches::Indentation;
    // For a comment that opens its line a bad column is reported in place of the form check: with
    // indentation 3 a comment after two blanks, at column 2, is reported; after three blanks it
    // passes.
    if (n != 0 && Tokens::Start_Column % n != 0) {
      Errutil::Report_Error("(style) bad column", scan);
    } else if (check_form) {
      Check_Comment_Text(after);
    }
  } else if (check_form && Char_At(after) > Blank) {
    Space_Required(after);
  }
}

void Check_Abs_Not() {
  if (Switch_On('t')) Require_Following_Space();
}

void Check_Binary_Operator() {
  if (Switch_On('t')) Require_Space_Around();
}

void Check_Unary_Operator() {
  if (Switch_On('t')) Check_No_Space_After();
}

void Check_Indentation() {
  int32_t n = Style_Switches::Indentation;
  if (!Options::Settings.Style_Checks_On || n == 0) return;
  // Only a token that opens its line is checked against the indentation step.
  if (Tokens::Token_Position == Tokens::First_Non_Blank_Position && Tokens::Start_Column % n != 0) {
    Errutil::Report_Error("(style) bad indentation", Tokens::Token_Position);
  }
}

void Check_Attribute_Casing() {
  if (Switch_On('a') && Token_Casing() != Name_Casing::Casing_Kind::MIXED_CASE) {
    Errutil::Report_Error("(style) bad capitalization, mixed case required",
                          Tokens::Token_Position);
  }
}

void Check_Pragma_Casing() {
  if (Switch_On('p') && Token_Casing() != Name_Casing::Casing_Kind::MIXED_CASE) {
    Errutil::Report_Error("(style) bad capitalization, mixed case required",
                          Tokens::Token_Position);
  }
}

void Check_Then(Sinput::Position if_position) {
  if (Switch_On('i') &&
      Sinput::Line_Of_Position(Tokens::Token_Position) == Sinput::Line_Of_Position(if_position) + 1) {
    Errutil::Report_Error("(style) misplaced THEN", Tokens::Token_Position);
  }
}

void Start_Up() { Label_Name = Namet::Null_Name; }

void Check_End_Label(Namet::Name_Ref name) {
  if (!Switch_On('e')) return;
  // The name is kept before the message is issued and stays set after the call.
  Label_Name = name;
  Errutil::Report_Error("(style) `END &` required", Tokens::Previous_Token_Position);
}

void Check_Exit_Label(Namet::Name_Ref name) {
  if (!Switch_On('e')) return;
  Label_Name = name;
  Errutil::Report_Error("(style) `EXIT &` required", Tokens::Previous_Token_Position);
}

}  // namespace Style_Checks
