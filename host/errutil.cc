// Reporting a problem in a project file: the template is classified and
// expanded, and the message is chained by file and position unless it
// repeats a message of its line.
#include "errutil.h"

#include "err_vars.h"
#include "erroutc.h"
#include "options.h"
#include "style_switches.h"
#include "tokens.h"
#include "types.h"

namespace Errutil {

bool Ignore_Errors = false;

namespace {

bool Is_Upper(char c) { return c >= 'A' && c <= 'Z'; }

bool Ends_Token_Text(Sinput::Source_Text text, Sinput::Position p) {
  char c = text[p];
  return (c >= 10 && c <= 13) || c == ' ' || c == '\t' || c == Sinput::End_Of_File_Char ||
         (c == '-' && text[p + 1] == '-') || p == Tokens::Token_Position;
}

// The position just after the previous token, found in the text being
// scanned.
Sinput::Position After_Previous_Token() {
  Sinput::Position p = Tokens::Previous_Token_Position;
  Sinput::Source_Text text = Sinput::Current_Text;
  if (text.Is_Empty() || p < text.First) return p;
  switch (Tokens::Previous_Token) {
    case Tokens::Token_Kind::TOK_STRING_LITERAL: {
      char delimiter = text[p];
      for (p++;; p++) {
        char c = text[p];
        if ((c >= 10 && c <= 13) || c == Sinput::End_Of_File_Char) return p;
        if (c == delimiter) {
          if (text[p + 1] != delimiter) return p + 1;
          p++;
        }
      }
    }
    case Tokens::Token_Kind::TOK_CHAR_LITERAL:
      return p + 3;
    default:
      while (!Ends_Token_Text(text, p)) p++;
      return p;
  }
}

// True when message a comes after message b in the chain's order: a later
// file, or the same file at a later position.
bool Comes_After(const Erroutc::Message_Record& a, const Erroutc::Message_Record& b) {
  return a.Sfile > b.Sfile || (a.Sfile == b.Sfile && a.Sptr > b.Sptr);
}

// Links a new message into the chain after the last message that is in an
// earlier file, or in the same file at the same or an earlier position.
// Gives False when it repeats the message before it on the same line.
// Messages mostly arrive in position order, so the walk starts at the
// message linked last whenever the new one does not come before it.
bool Link_Message(Erroutc::Message_Id id) {
  Erroutc::Message_Record& m = Erroutc::Message(id);
  Erroutc::Message_Id prev = 0;
  Erroutc::Message_Id next = Erroutc::First_Message;
  Erroutc::Message_Id last = Erroutc::Last_Linked;
  if (last != 0 && !Comes_After(Erroutc::Message(last), m)) {
    prev = last;
    next = Erroutc::Message(last).Next;
  }
  while (next != 0) {
    const Erroutc::Message_Record& n = Erroutc::Message(next);
    if (Comes_After(n, m)) break;
    prev = next;
    next = n.Next;
  }
  if (prev != 0 && m.Sfile != 0) {
    const Erroutc::Message_Record& p = Erroutc::Message(prev);
    bool prev_is_error = !p.Warn && !p.Style;
    if (p.Line == m.Line && p.Sfile == m.Sfile && !m.Uncond && !m.Msg_Cont &&
        (prev_is_error || m.Warn || m.Style)) {
      return false;
    }
  }
  m.Next = next;
  if (prev == 0) {
    Erroutc::First_Message = id;
  } else {
    Erroutc::Message(prev).Next = id;
  }
  Erroutc::Last_Linked = id;
  return true;
}

void Count_Message(const Erroutc::Message_Record& m) {
  if (m.Warn || m.Style) {
    Err_Vars::Warning_Count++;
  } else {
    Err_Vars::Error_Count++;
    if (m.Serious) Err_Vars::Serious_Error_Count++;
  }
}

}  // namespace

void Set_Ignore_Errors(bool value) { Ignore_Errors = value; }

void Start_Up() { Ignore_Errors = false; }

void Build_Message_Text(std::string_view text, Sinput::Position flag) {
  Erroutc::Quoting_By_Hand = false;
  Erroutc::Is_Continuation = false;
  Erroutc::Is_Unconditional = false;
  Erroutc::Message_Length = 0;
  Erroutc::Flag_File = flag >= 0 ? Sinput::File_Of_Position(flag) : 0;
  size_t j = 0;
  while (j < text.size()) {
    char c = text[j++];
    switch (c) {
      case '%': Erroutc::Add_Name_Insertion(); break;
      case '{': Erroutc::Add_File_Name_Insertion(); break;
      case '*': Erroutc::Add_Reserved_Name_Insertion(); break;
      case '#': Erroutc::Add_Location_Insertion(Err_Vars::Insert_Position, flag); break;
      case '^': Erroutc::Add_Number_Insertion(); break;
      case '@': Add_Column_Insertion(); break;
      case '\\': Erroutc::Is_Continuation = true; break;
      case '!': Erroutc::Is_Unconditional = true; break;
      case '`':
        Erroutc::Quoting_By_Hand = !Erroutc::Quoting_By_Hand;
        Erroutc::Add_Char('"');
        break;
      case '\'':
        if (j < text.size()) Erroutc::Add_Char(text[j++]);
        break;
      case '?': case '|': case '$': case '}': case '&': break;
      default:
        if (Is_Upper(c) && j < text.size() && Is_Upper(text[j])) {
          size_t start = j - 1;
          while (j < text.size() && Is_Upper(text[j])) j++;
          Erroutc::Add_Reserved_Word(text.substr(start, j - start));
        } else {
          Erroutc::Add_Char(c);
        }
    }
  }
}

void Add_Column_Insertion() {
  if (!Options::Settings.Style_Checks_On || !Style_Switches::Is_On('l')) return;
  Erroutc::Add_Text(" in column ");
  Erroutc::Add_Decimal(Err_Vars::Insert_Column + 1);
}

void Report_Error(std::string_view text, Sinput::Position flag) {
  if (Ignore_Errors) return;
  if (Err_Vars::Raise_On_Error != 0) Types::Raise_Internal_Error("errutil:167");
  Erroutc::Classify_Message(text);
  Build_Message_Text(text, flag);
  if (Erroutc::Is_Continuation && Erroutc::Last_Killed) return;
  if (Erroutc::Is_Warning && Erroutc::Warning_Suppressed_At(flag)) {
    Erroutc::Current_Message = 0;
    return;
  }
  // A message without a position (or at a predefined location) belongs to
  // no file; it is chained before every file's messages.
  Erroutc::Message_Record m{};
  m.Sptr = flag;
  m.Optr = flag;
  if (flag >= 0) {
    m.Sfile = Sinput::File_Of_Position(flag);
    m.Line = Sinput::Line_Of_Position(flag);
  }
  m.Warn = Erroutc::Is_Warning;
  m.Style = Erroutc::Is_Style;
  m.Serious = Erroutc::Is_Serious;
  m.Uncond = Erroutc::Is_Unconditional;
  m.Msg_Cont = Erroutc::Is_Continuation;
  Erroutc::Current_Message = Erroutc::Add_Message(m);
  if (!Link_Message(Erroutc::Current_Message)) {
    Erroutc::Last_Killed = true;
    return;
  }
  if (!m.Msg_Cont) Erroutc::Last_Killed = false;
  // The column costs a walk along the line, so only a kept message gets
  // one: a long line can carry a report at every character.
  if (flag >= 0) Erroutc::Message(Erroutc::Current_Message).Col = Sinput::Column_Of_Position(flag);
  Count_Message(m);
}

void Report_Error_At_Token(std::string_view text) {
  if (Tokens::Current_Token == Tokens::Token_Kind::TOK_EOF) {
    Report_Error(text, After_Previous_Token());
  } else {
    Report_Error(text, Tokens::Token_Position);
  }
}

void Report_Error_At_Previous_Token(std::string_view text) { Report_Error(text, Tokens::Previous_Token_Position); }

void Report_Error_At_Scan(std::string_view text) { Report_Error(text, Tokens::Scan_Position); }

void Report_Error_After_Previous_Token(std::string_view text) { Report_Error(text, After_Previous_Token()); }

void Reset_Messages() { Erroutc::Empty_Message_Tables(); }

}  // namespace Errutil
