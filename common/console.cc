// Buffered console: one line buffer in front of standard output or standard
// error, written with one write per line.
#include "console.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "raw_io.h"
#include "types.h"

namespace Console {

namespace {

// The longest line kept whole: the character after the 8192nd starts a new line, so longer text
// comes out in pieces of 8192 characters, each with its own line feed.
constexpr int32_t Max_Line = 8192;

// Positions 1 .. Max_Line + 1 are used (slot 0 is not), so a full line
// still has room for its line feed.
char Line_Buffer[Max_Line + 2];
// Index of the next free slot; Column - 1 characters are pending, so 1 means an empty line.
int32_t Column = 1;
int Descriptor = 1;
Line_Hook_Procedure Line_Hook = nullptr;

// Without a hook, pending text goes to the old descriptor first, even without a line feed; with a
// hook it stays in the buffer and later goes to the hook with the rest of its line.
void Switch_To(int fd) {
  if (Line_Hook == nullptr) {
    Flush_Line();
    Column = 1;
  }
  Descriptor = fd;
}

}  // namespace

void Start_Up() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  Column = 1;
  Descriptor = 1;
  Line_Hook = nullptr;
}

void Put_Char(char c) {
  if (Column == Max_Line + 1) End_Line();
  Line_Buffer[Column] = c;
  Column++;
}

void Put_Text(std::string_view text) {
  for (char c : text) Put_Char(c);
}

void Put_Number(int32_t value) { Put_Text(Types::Decimal_Image(value).View()); }

// Column is at most Max_Line + 1 here, because Put_Char ends a full line before adding to it, so
// the line feed always fits in the last slot.
void End_Line() {
  Line_Buffer[Column] = '\n';
  Column++;
  Flush_Line();
}

void Put_Text_Line(std::string_view text) {
  Put_Text(text);
  End_Line();
}

void Flush_Line() {
  int32_t length = Column - 1;
  if (length == 0) return;
  if (Line_Hook != nullptr) {
    Line_Hook(std::string_view(Line_Buffer + 1, size_t(length)));
    Column = 1;
    return;
  }
  if (Raw_Io::Write_All(Descriptor, std::string_view(Line_Buffer + 1, size_t(length)))) {
    Column = 1;
    return;
  }
  // A failed write on standard error ends the run silently with status 2. On standard output the
  // failed line is dropped and the message goes to standard error, and the run ends with status 2
  // whether or not that write works.
  if (Descriptor == 2) _exit(2);
  Descriptor = 2;
  Column = 1;
  Put_Text_Line("fatal error: disk full");
  _exit(2);
}

void Use_Error_Stream() { Switch_To(2); }
void Use_Output_Stream() { Switch_To(1); }

int32_t Next_Column() { return Column; }
int Output_Descriptor() { return Descriptor; }

void Install_Line_Hook(Line_Hook_Procedure hook) { Line_Hook = hook; }
void Remove_Line_Hook() { Line_Hook = nullptr; }

void Put_Char_Line(char c) {
  Put_Char('\'');
  Put_Char(c);
  Put_Char('\'');
  End_Line();
}

void Put_Debug_Text(std::string_view text) { Put_Text_Line(text); }

void Put_Number_Line(int32_t value) {
  Put_Number(value);
  End_Line();
}

void Put_Boolean_Line(bool value) { Put_Text_Line(value ? "True" : "False"); }

void Put_Label_Char(std::string_view label, char c) {
  Put_Text(label);
  Put_Char(' ');
  Put_Char_Line(c);
}

void Put_Label_Text(std::string_view label, std::string_view text) {
  Put_Text(label);
  Put_Char(' ');
  Put_Text_Line(text);
}

void Put_Label_Number(std::string_view label, int32_t value) {
  Put_Text(label);
  Put_Char(' ');
  Put_Number_Line(value);
}

void Put_Label_Boolean(std::string_view label, bool value) {
  Put_Text(label);
  Put_Char(' ');
  Put_Boolean_Line(value);
}

}  // namespace Console
