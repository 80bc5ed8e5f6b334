// The message table, the text builders and insertions, duplicate removal,
// and the pieces of the listing that print one line group.
#include "erroutc.h"

#include "console.h"
#include "debug_flags.h"
#include "err_vars.h"
#include "name_casing.h"
#include "options.h"
#include "table.h"
#include "targparm.h"
#include "types.h"
#include "uintp.h"

namespace Erroutc {

// First_Message heads the chain linked through Message_Record::Next. Link_Message starts its walk
// at Last_Linked when the new message does not come before it.
Message_Id First_Message = 0;
Message_Id Current_Message = 0;
Message_Id Last_Linked = 0;
Sinput::File_Index Last_Listed_File = 0;

// Slot 0 is unused. Add_Char fills slots from 1 and stops silently at Max_Message_Length, so an
// overlong text is cut short.
char Message_Buffer[Max_Message_Length + 1] = {};
int32_t Message_Length = 0;

// Classify_Message and Build_Message_Text set these for each report, and Report_Error copies them
// into the record. Last_Killed stays set after a message is dropped as a repeat, so its
// continuations are dropped too.
bool Is_Warning = false;
bool Is_Style = false;
bool Is_Serious = false;
bool Is_Unconditional = false;
bool Is_Continuation = false;
bool Last_Killed = false;
bool Quoting_By_Hand = false;
// The file of the flag position, whose casing the insertions follow; 0 when the flag has no file.
Sinput::File_Index Flag_File = 0;

namespace {

// Message_Chars keeps texts back to back. A record points into it by Text_Start and Text_Length,
// and deleting a message leaves its text in place.
constinit Table<Message_Record> Errors{"Error", "erroutc:196", 1, 200, 200};
constinit Table<Warning_Range> Warnings{"Warnings", "erroutc:240", 1, 100, 200};
// The texts of all recorded messages, one after another.
constinit Table<char> Message_Chars{"Message_Chars", "erroutc", 1, 8000, 100};

// The same split the counters use: any message that is neither warning nor style counts as an
// error.
bool Is_Error(const Message_Record& m) { return !m.Warn && !m.Style; }

bool Is_Upper(char c) { return c >= 'A' && c <= 'Z'; }

// A name that the name table can load: neither no name, nor the error name,
// nor a value outside the entries.
bool Is_Loadable_Name(Namet::Name_Ref name) {
  return name >= Namet::First_Name && name - Namet::First_Name < Namet::Entry_Count();
}

// Insert_Name_3 keeps its value. For names A, B, C, three insertions give A, B, C, and a fourth
// gives C again.
void Shift_Insert_Names() {
  Err_Vars::Insert_Name_1 = Err_Vars::Insert_Name_2;
  Err_Vars::Insert_Name_2 = Err_Vars::Insert_Name_3;
}

// The casing of a file's names, or the default for a message with no file.
Name_Casing::Casing_Kind Ident_Casing() {
  return Flag_File > 0 ? Sinput::Ident_Case_Of(Flag_File) : Name_Casing::Casing_Kind::UNKNOWN;
}
Name_Casing::Casing_Kind Reserved_Casing() {
  return Flag_File > 0 ? Sinput::Reserved_Case_Of(Flag_File) : Name_Casing::Casing_Kind::UNKNOWN;
}

// While quoting by hand Add_Quote adds nothing, so the text sits inside the template's own
// backquote quotes.
void Add_Quoted_Work_Buffer() {
  Add_Quote();
  Add_Work_Buffer();
  Add_Quote();
}

// Reverses Errutil's Count_Message for a deleted message, by the same warning/style/serious split.
void Subtract_From_Counters(const Message_Record& m) {
  if (!Is_Error(m)) {
    Err_Vars::Warning_Count--;
  } else {
    Err_Vars::Error_Count--;
    if (m.Serious) Err_Vars::Serious_Error_Count--;
  }
}

// Negative positions never count as an instance copy. Otherwise the test is whether p's file has
// an instance position.
bool In_Instance_Copy(Sinput::Position p) {
  return p >= 0 && Sinput::Instance_Position_Of(Sinput::File_Of_Position(p)) != Sinput::No_Position;
}

}  // namespace

void Start_Up() {
  Empty_Message_Tables();
  Last_Listed_File = 0;
  Message_Length = 0;
  Is_Warning = Is_Style = Is_Serious = Is_Unconditional = Is_Continuation = false;
  Last_Killed = false;
  Quoting_By_Hand = false;
  Flag_File = 0;
}

// The message texts go with the records, so ids obtained before the reset no longer name those
// messages.
void Empty_Message_Tables() {
  Errors.Reset();
  Warnings.Reset();
  Message_Chars.Reset();
  First_Message = 0;
  Current_Message = 0;
  Last_Linked = 0;
  Err_Vars::Error_Count = 0;
  Err_Vars::Warning_Count = 0;
  Err_Vars::Serious_Error_Count = 0;
}

Message_Record& Message(Message_Id id) { return Errors[id]; }

// An empty text returns early because its Text_Start can be one past the pool's last item.
std::string_view Text_Of(Message_Id id) {
  const Message_Record& m = Errors[id];
  if (m.Text_Length == 0) return {};
  return std::string_view(&Message_Chars[m.Text_Start], size_t(m.Text_Length));
}

Message_Id Last_Message() { return Errors.Last(); }

// Walks the chain by Next, not table order, and gives 0 at the chain's end.
Message_Id Next_Kept_Message(Message_Id id) {
  while (id != 0 && Errors[id].Deleted) id = Errors[id].Next;
  return id;
}

// The caller's text fields are overwritten with the whole current buffer. Next is kept as given,
// so linking into the chain is left to Link_Message.
Message_Id Add_Message(const Message_Record& record) {
  Message_Record m = record;
  m.Text_Start = Message_Chars.Last() + 1;
  m.Text_Length = Message_Length;
  for (int32_t i = 1; i <= Message_Length; i++) Message_Chars.Add_Item(Message_Buffer[i]);
  Errors.Add_Item(m);
  return Errors.Last();
}

// Warnings count as errors only in TREAT_AS_ERROR mode. Style messages are part of Warning_Count
// too.
bool Errors_Were_Reported() {
  const bool warnings_are_errors =
      Options::Settings.Warning_Handling == Options::Warning_Mode::TREAT_AS_ERROR;
  return Err_Vars::Error_Count != 0 || (Err_Vars::Warning_Count != 0 && warnings_are_errors);
}

// '?' marks a warning and '|' a non-serious error unless the character before is a quote.
// "(style)" alone is too short to mark style. Warnings and style messages are never serious.
void Classify_Message(std::string_view text) {
  if (!text.empty() && text[0] == '\\') return;
  Is_Serious = true;
  Is_Warning = false;
  Is_Style = text.size() > 7 && text.substr(0, 7) == "(style)";
  for (size_t i = 0; i < text.size(); i++) {
    bool escaped = i > 0 && text[i - 1] == '\'';
    if (text[i] == '?' && !escaped) Is_Warning = true;
    if (text[i] == '|' && !escaped) Is_Serious = false;
  }
  if (Is_Warning || Is_Style) Is_Serious = false;
}

void Add_Char(char c) {
  if (Message_Length < Max_Message_Length) Message_Buffer[++Message_Length] = c;
}

void Add_Text(std::string_view text) {
  for (char c : text) Add_Char(c);
}

void Add_Decimal(int32_t value) { Add_Text(Types::Decimal_Image(value).View()); }

void Add_Work_Buffer() {
  for (int32_t i = 1; i <= Namet::Work_Length; i++) Add_Char(Namet::Work_Buffer[i]);
}

void Add_Quote() {
  if (!Quoting_By_Hand) Add_Char('"');
}

// No blank at the start, while quoting by hand, or after a blank or '('. So "(" followed by a name
// gives "(" and the name directly.
void Add_Separating_Blank() {
  if (Message_Length == 0 || Quoting_By_Hand) return;
  char last = Message_Buffer[Message_Length];
  if (last != ' ' && last != '(') Add_Char(' ');
}

// Also no blank directly after a '"'.
void Add_Blank_Unless_Quote() {
  if (Message_Length > 0 && Message_Buffer[Message_Length] == '"') return;
  Add_Separating_Blank();
}

// Strips a trailing "%b" or "%s", then one final upper-case letter. For example, "foo%b" becomes
// "foo". Names starting with a quote or ending in ')' go in unchanged. Other names take the file's
// identifier casing and quotes. The error name gives "<error>", and an unloadable name adds
// nothing. The queue shifts in every case.
void Add_Name_Insertion() {
  Namet::Name_Ref name = Err_Vars::Insert_Name_1;
  if (name == Namet::Error_Name) {
    Add_Separating_Blank();
    Add_Text("<error>");
  } else if (Is_Loadable_Name(name)) {
    Add_Blank_Unless_Quote();
    Namet::Load_Decoded_Simple(name);
    auto& buf = Namet::Work_Buffer;
    int32_t& len = Namet::Work_Length;
    if (len > 2 && buf[len - 1] == '%' && (buf[len] == 'b' || buf[len] == 's')) len -= 2;
    if (len > 1 && Is_Upper(buf[len])) len--;
    if (len > 0 && (buf[1] == '"' || buf[1] == '\'' || buf[len] == ')')) {
      Add_Work_Buffer();
    } else {
      Name_Casing::Apply_To_Buffer(Ident_Casing(), Name_Casing::Casing_Kind::MIXED_CASE);
      Add_Quoted_Work_Buffer();
    }
  }
  Shift_Insert_Names();
}

// Unlike '%', the name is loaded undecoded and keeps its casing. It always takes the plain
// separating blank.
void Add_File_Name_Insertion() {
  Namet::Name_Ref name = Err_Vars::Insert_Name_1;
  if (name == Namet::Error_Name) {
    Add_Separating_Blank();
    Add_Text("<error>");
  } else if (Is_Loadable_Name(name)) {
    Add_Separating_Blank();
    Namet::Load_Buffer(name);
    Add_Quoted_Work_Buffer();
  }
  Shift_Insert_Names();
}

// Adds nothing for an unloadable name, and does not shift the queue.
void Add_Reserved_Name_Insertion() {
  if (!Is_Loadable_Name(Err_Vars::Insert_Name_1)) return;
  Add_Blank_Unless_Quote();
  Namet::Load_Buffer(Err_Vars::Insert_Name_1);
  Name_Casing::Apply_To_Buffer(Reserved_Casing(), Name_Casing::Casing_Kind::ALL_LOWER_CASE);
  Add_Quoted_Work_Buffer();
}

// Clears the work buffer first, so it holds only word. The word takes Flag_File's reserved-word
// casing, lower case by default.
void Add_Reserved_Word(std::string_view word) {
  Add_Blank_Unless_Quote();
  Namet::Work_Length = 0;
  Namet::Append_Text(word);
  Name_Casing::Apply_To_Buffer(Reserved_Casing(), Name_Casing::Casing_Kind::ALL_LOWER_CASE);
  Add_Quoted_Work_Buffer();
}

void Add_Location_Insertion(Sinput::Position location, Sinput::Position flag) {
  Add_Separating_Blank();
  if (location == Sinput::No_Position) {
    Add_Text("at unknown location");
    return;
  }
  if (location == -4) {
    Add_Text("in package System");
    Add_System_Name();
    return;
  }
  if (location == -3) {
    Add_Text("in package Standard.ASCII");
    return;
  }
  if (location < -1) {
    Add_Text("in package Standard");
    return;
  }
  Sinput::File_Index file = Sinput::File_Of_Position(location);
  int32_t line = Sinput::Logical_Line_Of_Position(location);
  if (flag >= 0 && Sinput::Listing_Path_Of(file) == Sinput::Listing_Path_Of(Sinput::File_Of_Position(flag))) {
    Add_Text("at line ");
  } else {
    Add_Text("at ");
    Namet::Load_Buffer(Sinput::Message_Name_Of(file));
    Add_Work_Buffer();
    Add_Char(':');
  }
  Add_Decimal(line);
  Sinput::Position instance = Sinput::Instance_Position_Of(file);
  if (instance != Sinput::No_Position) {
    Add_Text(", instance ");
    Add_Location_Insertion(instance, flag);
  }
}

// Adds the run-time name in mixed case inside parentheses, and nothing when that name cannot be
// loaded.
void Add_System_Name() {
  if (!Is_Loadable_Name(Targparm::Run_Time_Name)) return;
  Add_Blank_Unless_Quote();
  Add_Char('(');
  Namet::Load_Buffer(Targparm::Run_Time_Name);
  Name_Casing::Apply_To_Buffer(Name_Casing::Casing_Kind::MIXED_CASE, Name_Casing::Casing_Kind::MIXED_CASE);
  Add_Work_Buffer();
  Add_Char(')');
}

// Insert_Number_2 keeps its value, so a third '^' repeats the second number.
void Add_Number_Insertion() {
  Add_Separating_Blank();
  Uintp::Image_To_Buffer(Err_Vars::Insert_Number_1, Uintp::Image_Format::DECIMAL);
  for (int32_t i = 1; i <= Uintp::Image_Length; i++) Add_Char(Uintp::Image_Buffer[i]);
  Err_Vars::Insert_Number_1 = Err_Vars::Insert_Number_2;
}

// Scans every range, with both bounds inclusive.
bool Warning_Suppressed_At(Sinput::Position p) {
  for (int32_t i = 1; i <= Warnings.Last(); i++) {
    if (Warnings[i].Start <= p && p <= Warnings[i].Stop) return true;
  }
  return false;
}

// Adds nothing when p already lies in the last range. A new range runs to the end of the current
// file and stays that way until Resume_Warnings_At closes it.
void Suppress_Warnings_From(Sinput::Position p) {
  if (p < 0 || In_Instance_Copy(p)) return;
  if (!Warnings.Is_Empty() && Warnings.Last_Item().Start <= p && p <= Warnings.Last_Item().Stop) return;
  Warnings.Add_Item(Warning_Range{p, Sinput::Last_Position_Of(Sinput::Current_File)});
}

// Only the last range can be closed, and only when p lies in it. In SUPPRESS mode ranges stay open
// to the end of the file.
void Resume_Warnings_At(Sinput::Position p) {
  if (p < 0 || In_Instance_Copy(p) || Warnings.Is_Empty()) return;
  if (Options::Settings.Warning_Handling == Options::Warning_Mode::SUPPRESS) return;
  Warning_Range& last = Warnings.Last_Item();
  if (last.Start <= p && p <= last.Stop) last.Stop = p;
}

bool Same_Message_Text(Message_Id m1, Message_Id m2) {
  std::string_view t1 = Text_Of(m1);
  std::string_view t2 = Text_Of(m2);
  if (t1 == t2) return true;
  std::string_view shorter = t1.size() < t2.size() ? t1 : t2;
  std::string_view longer = t1.size() < t2.size() ? t2 : t1;
  return longer.size() > shorter.size() + 10 && longer.substr(0, shorter.size()) == shorter &&
         longer.substr(shorter.size()).starts_with(", instance");
}

// Walks both chains in step, marking and uncounting each deleted part. When the deleted part's
// text is shorter, the kept part takes it, so the kept message shows the version without ",
// instance". The walk stops where the deleted chain has no further continuation.
void Delete_Message_Chain(Message_Id deleted, Message_Id kept) {
  Message_Id d = deleted;
  Message_Id k = kept;
  do {
    Message_Record& m = Errors[d];
    m.Deleted = true;
    Subtract_From_Counters(m);
    if (k != 0 && m.Text_Length < Errors[k].Text_Length) {
      Errors[k].Text_Start = m.Text_Start;
      Errors[k].Text_Length = m.Text_Length;
    }
    d = m.Next;
    k = k != 0 ? Errors[k].Next : 0;
  } while (d != 0 && Errors[d].Msg_Cont);
}

// Only two kept non-continuation messages are compared. Their continuations are walked in step.
// The chain that ends first is deleted, m1 on a tie. Any differing pair stops without deleting.
void Drop_Duplicate(Message_Id m1, Message_Id m2) {
  const Message_Record& r1 = Errors[m1];
  const Message_Record& r2 = Errors[m2];
  if (r1.Msg_Cont || r2.Msg_Cont || r1.Deleted || r2.Deleted || !Same_Message_Text(m1, m2)) return;
  Message_Id n1 = m1;
  Message_Id n2 = m2;
  for (;;) {
    n1 = Errors[n1].Next;
    n2 = Errors[n2].Next;
    if (n1 == 0 || !Errors[n1].Msg_Cont) {
      Delete_Message_Chain(m1, m2);
      return;
    }
    if (n2 == 0 || !Errors[n2].Msg_Cont) {
      Delete_Message_Chain(m2, m1);
      return;
    }
    if (!Same_Message_Text(n1, n2)) return;
  }
}

// Right-aligns to six columns and adds ". ", for eight in all; 0 prints eight blanks so messages
// line up. For 42 this gives four blanks then "42. ". Numbers of six or more digits get no
// padding.
void Print_Line_Number(int32_t n) {
  if (n == 0) {
    Console::Put_Text("        ");
    return;
  }
  int32_t digits = 1;
  for (int64_t v = n; v >= 10; v /= 10) digits++;
  for (int32_t i = digits; i < 6; i++) Console::Put_Char(' ');
  Console::Put_Number(n);
  Console::Put_Text(". ");
}

// Style messages get no prefix. Errors get "error: " only when Tag_Errors is set.
void Print_Message_Text(Message_Id id) {
  const Message_Record& m = Errors[id];
  if (m.Warn) {
    Console::Put_Text("warning: ");
  } else if (!m.Style && Options::Settings.Tag_Errors) {
    Console::Put_Text("error: ");
  }
  Console::Put_Text(Text_Of(id));
}

namespace {

// The flag line under a source line: blanks (tabs where the source has
// them) up to each message's column, then its flag.
void Print_Flag_Line(Message_Id s, Message_Id e, Message_Id after_group, bool several_columns) {
  const Message_Record& first = Errors[e];
  Sinput::Source_Text text = Sinput::Text_Of(first.Sfile);
  Sinput::Position p = Sinput::Line_Start_Of_Position(first.Sptr);
  Console::Put_Text("        ");
  int32_t flag_number = 1;
  for (Message_Id m = s; m != after_group; m = Next_Kept_Message(Errors[m].Next)) {
    Sinput::Position sptr = Errors[m].Sptr;
    for (; p < sptr; p++) Console::Put_Char(text[p] == '\t' ? '\t' : ' ');
    if (p == sptr) {
      bool bar = (flag_number == 1 && !several_columns) || flag_number > 9;
      Console::Put_Char(bar ? '|' : char('0' + flag_number));
      p++;
    }
    flag_number++;
  }
  Console::End_Line();
}

}  // namespace

// Returns the first kept message after the group, or 0 at the end, so a caller can loop group by
// group. Group membership is compared against e's record. Debug flag '2' drops the flag line and
// pads each message to column 74 before " <<<".
Message_Id Print_Line_Messages(Message_Id e) {
  const Message_Record& first = Errors[e];
  Message_Id s = Next_Kept_Message(e);
  if (s == 0) return 0;
  // The group: s and the kept messages after it on the same line of the
  // same file. Messages without a location form one group of their own.
  Message_Id after_group = Next_Kept_Message(Errors[s].Next);
  bool several_columns = Errors[s].Sptr > first.Sptr;
  while (after_group != 0 && Errors[after_group].Line == first.Line &&
         Errors[after_group].Sfile == first.Sfile) {
    if (Errors[after_group].Sptr > first.Sptr) several_columns = true;
    after_group = Next_Kept_Message(Errors[after_group].Next);
  }
  if (first.Sfile != 0 && !Debug_Flags::Is_Set('2')) Print_Flag_Line(s, e, after_group, several_columns);
  for (Message_Id m = s; m != after_group; m = Next_Kept_Message(Errors[m].Next)) {
    Console::Put_Text("        >>> ");
    Print_Message_Text(m);
    if (Debug_Flags::Is_Set('2')) {
      while (Console::Next_Column() < 74) Console::Put_Char(' ');
      Console::Put_Text(" <<<");
    }
    Console::End_Line();
  }
  return after_group;
}

}  // namespace Erroutc
