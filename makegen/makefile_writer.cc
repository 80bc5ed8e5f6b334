// The Makefile being written, held in memory line by line until it is
// complete.
#include "makefile_writer.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "console.h"
#include "osint.h"
#include "wide_chars.h"
#include "temp_files.h"

namespace Makefile_Writer {

namespace {

struct Line_Record {
  int32_t Length = 0;
  std::string Text;  // the line's buffer; its size is the capacity, 0: none yet
  bool Omitted = false;
};

std::vector<Line_Record> Lines;
Line_Position Current_Line = 1;

// The open Makefile: its name as passed and its full name. Nothing of it
// is on disk until Finish_Makefile writes the whole text to a temporary
// file beside it and renames that into place, so a run that ends early
// leaves neither a partial Makefile nor a temporary file behind.
bool Is_Open = false;
std::string Open_Name;
std::string Full_Name;

// Names as passed to Open_Makefile, oldest first.
std::vector<std::string> Created_Makefiles;

Line_Record& Current() { return Lines[size_t(Current_Line - 1)]; }

std::string_view Text_Of(const Line_Record& line) {
  return std::string_view(line.Text.data(), size_t(line.Length));
}

// The file layer's message for errno, as one line on standard output.
void Put_System_Message(int error) {
  Console::Put_Text(std::strerror(error));
  Console::End_Line();
}

[[noreturn]] void Stop(std::string_view s1, std::string_view s2 = "", std::string_view s3 = "") {
  Is_Open = false;
  Osint::Stop_With_Message(s1, s2, s3);
}

[[noreturn]] void Stop_Pending(std::string_view what) {
  std::string pending(Text_Of(Current()));
  Stop(what, "\"", pending);
}

// What a line would hold in place of its control character: the three that
// end a line by their names, every other one by its code.
std::string Control_Character_Text(unsigned char code) {
  switch (code) {
    case '\n': return "a line feed";
    case '\r': return "a carriage return";
    case '\0': return "a NUL character";
    default: return "a control character " + Wide_Chars::Bracket_Notation(code);
  }
}

// A line of the file ends at its line feed and nowhere else, and holds no
// other control character but the tab of a command line: a line feed,
// carriage return or NUL would let a value or a path start make text of its
// own, and make reads the others as blanks or as part of a name, so the
// Makefile is not written at all.
bool Is_Refused_Code(unsigned char code) { return Is_Control_Code(code) && code != '\t'; }

// The first control character of a line but tab, or the line's length.
size_t First_Refused_Code(std::string_view text) {
  for (size_t i = 0; i < text.size(); i++) {
    if (Is_Refused_Code(static_cast<unsigned char>(text[i]))) return i;
  }
  return text.size();
}

void Check_Line(std::string_view text, int32_t line_number) {
  const size_t found = First_Refused_Code(text);
  if (found == text.size()) return;
  std::string where = "\": line " + std::to_string(line_number) + " would hold ";
  Stop("cannot write \"" + Visible_Text(Open_Name), where,
       Control_Character_Text(static_cast<unsigned char>(text[found])));
}

// The kept lines as the file holds them: omitted lines absent, one trailing
// backslash of each line dropped so that no line continues the next.
std::string Buffered_Text() {
  size_t size = 0;
  for (Line_Position position = 1; position < Current_Line; position++) {
    size += size_t(Lines[size_t(position - 1)].Length) + 1;
  }
  std::string text;
  text.reserve(size);
  int32_t line_number = 0;
  for (Line_Position position = 1; position < Current_Line; position++) {
    const Line_Record& line = Lines[size_t(position - 1)];
    if (line.Omitted) continue;
    std::string_view kept = Text_Of(line);
    if (!kept.empty() && kept.back() == '\\') kept.remove_suffix(1);
    Check_Line(kept, ++line_number);
    text += kept;
    text += '\n';
  }
  return text;
}

// Whether a Makefile of this name can be made, found when it is opened so
// that a name that cannot be made stops the run before its "creating" line:
// its simple name must fit a file name and its directory must take new
// files (the text arrives there under a temporary name and is renamed).
// One system call; nothing is created on disk. A name that is a directory
// is found only by the rename. On false, errno tells why.
bool May_Create(const std::string& name) {
  const size_t slash = name.rfind('/');
  const size_t simple_length = slash == std::string::npos ? name.size() : name.size() - slash - 1;
  if (simple_length > size_t(NAME_MAX)) {
    errno = ENAMETOOLONG;
    return false;
  }
  const std::string directory = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  return access(directory.c_str(), W_OK | X_OK) == 0;
}

void Start_At_Line_1() {
  Current_Line = 1;
  Current().Length = 0;
  Current().Omitted = false;
}

// Writes the kept lines to a temporary file beside the Makefile and
// renames that to the Makefile's name; line 1 is current again. The name is
// first created here: what May_Create could not see (a name that is a
// directory, a directory that changed since) is found now.
void Write_Buffered_Lines() {
  if (Current().Length != 0) Stop_Pending("INTERNAL ERROR: flushing before end of line: ");
  std::string text = Buffered_Text();
  Start_At_Line_1();
  const Temp_Files::Replace_Failure failure =
      Temp_Files::Replace_File(Open_Name, ".vdx2make.", text);
  if (failure == Temp_Files::Replace_Failure::NONE) return;
  Put_System_Message(errno);
  if (failure == Temp_Files::Replace_Failure::WRITE) Stop("cannot close a Makefile");
  Stop("cannot create \"", Open_Name, "\"");
}

}  // namespace

void Initialize() {
  Temp_Files::Remove_Temporary_On_Interrupts();
  Lines.assign(size_t(Initial_Line_Count), Line_Record{});
  Lines[0].Text.assign(size_t(Initial_Line_Length), ' ');
  Current_Line = 1;
  Created_Makefiles.clear();
  Is_Open = false;
}

void Open_Makefile(std::string_view name) {
  if (Is_Open) Stop("INTERNAL ERROR: opening a Makefile while another is open");
  Open_Name = std::string(name);
  if (!May_Create(Open_Name)) {
    Put_System_Message(errno);
    Stop("cannot create \"", name, "\"");
  }
  Is_Open = true;
  Full_Name = Osint::Absolute_Lexical_Form(name);
  Start_At_Line_1();
  Created_Makefiles.push_back(Open_Name);
}

std::string Makefile_Name() { return Full_Name; }

bool Is_Control_Code(unsigned char code) { return code < 32 || code == 127; }

std::string Visible_Text(std::string_view text) {
  std::string shown;
  for (char c : text) {
    const unsigned char code = static_cast<unsigned char>(c);
    if (Is_Control_Code(code)) {
      shown += Wide_Chars::Bracket_Notation(code);
    } else {
      shown += c;
    }
  }
  return shown;
}

void Append_Text(std::string_view s) {
  Line_Record& line = Current();
  size_t needed = size_t(line.Length) + s.size();
  if (needed > line.Text.size()) {
    size_t capacity = line.Text.size() == 0 ? size_t(Initial_Line_Length) : line.Text.size();
    while (capacity < needed) capacity *= 2;
    line.Text.resize(capacity, ' ');
  }
  s.copy(line.Text.data() + line.Length, s.size());
  line.Length += int32_t(s.size());
}

void Close_Line() {
  Current_Line++;
  if (size_t(Current_Line) > Lines.size()) Lines.resize(Lines.size() * 2);
  Line_Record& line = Current();
  line.Length = 0;
  line.Omitted = false;
  if (line.Text.empty()) line.Text.assign(size_t(Initial_Line_Length), ' ');
}

Line_Position Current_Position() {
  if (Current().Length != 0) Stop_Pending("INTERNAL ERROR: marking before end of line: ");
  return Current_Line;
}

void Drop_Lines_From(Line_Position position) {
  if (Current().Length != 0) Stop_Pending("INTERNAL ERROR: releasing before end of line: ");
  if (position > Current_Line) Stop("INTERNAL ERROR: releasing ahead of current position");
  if (position < 1) Stop("INTERNAL ERROR: releasing before the first line");
  Current_Line = position;
  Current().Length = 0;
  Current().Omitted = false;
}

void Omit_Line(Line_Position position) {
  if (position >= Current_Line) {
    Stop("INTERNAL ERROR: suppressing ahead of current position");
  }
  if (position < 1) Stop("INTERNAL ERROR: suppressing before the first line");
  Lines[size_t(position - 1)].Omitted = true;
}

void Finish_Makefile() {
  if (!Is_Open) Stop("INTERNAL ERROR: finishing without an open Makefile");
  Write_Buffered_Lines();
  Is_Open = false;
}

void Remove_Created_Makefiles() {
  if (Is_Open) {
    // The open Makefile has not reached its name yet: nothing of it is on
    // disk, and a file of its name from before this run stays.
    Is_Open = false;
    Created_Makefiles.pop_back();
  }
  for (auto name = Created_Makefiles.rbegin(); name != Created_Makefiles.rend(); ++name) {
    unlink(name->c_str());
  }
  Created_Makefiles.clear();
}

}  // namespace Makefile_Writer
