// Listing the recorded messages: duplicates removed, then one line per
// message on standard error, or under -v the source lines with their flags
// and messages followed by a summary.
#include "console.h"
#include "err_vars.h"
#include "erroutc.h"
#include "errutil.h"
#include "namet.h"
#include "options.h"

namespace Errutil {

namespace {

using Erroutc::Message_Id;

// Walks the whole chain and, for each message, compares only the messages that follow it at the
// same flag position, so same-position messages must sit next to each other; the chain is kept in
// file and position order, which makes that hold. Drop_Duplicate decides which of each pair is
// marked Deleted, and the tests expect Error_Count to fall by one per dropped message.
void Remove_Duplicates() {
  for (Message_Id e = Erroutc::First_Message; e != 0; e = Erroutc::Message(e).Next) {
    Message_Id f = Erroutc::Message(e).Next;
    // The inner walk stops at the first message flagged elsewhere, so two equal texts at different
    // positions are never compared.
    while (f != 0 && Erroutc::Message(f).Sptr == Erroutc::Message(e).Sptr) {
      Erroutc::Drop_Duplicate(e, f);
      f = Erroutc::Message(f).Next;
    }
  }
}

// file:line:column: text, the column in at least two digits.
void Print_One_Line(Message_Id id) {
  const Erroutc::Message_Record& m = Erroutc::Message(id);
  // Sfile 0 is how a message reported at No_Position is stored; it gets neither a file name nor a
  // line.
  if (m.Sfile == 0) {
    Console::Put_Text("<no location>");
  } else {
    Namet::Name_Ref name = Options::Settings.Full_Names_In_Messages
                               ? Sinput::Message_Path_Of(m.Sfile)
                               : Sinput::Message_Name_Of(m.Sfile);
    Console::Put_Text(Namet::Text_Of(name));
    Console::Put_Char(':');
    Console::Put_Number(Sinput::Line_Number_For_Listing(m.Line, m.Sfile));
    Console::Put_Char(':');
    // Pads only single-digit columns: column 9 prints as "09", column 13 as "13", column 120 as
    // "120".
    if (m.Col < 10) Console::Put_Char('0');
    Console::Put_Number(m.Col);
  }
  Console::Put_Text(": ");
  Erroutc::Print_Message_Text(id);
  Console::End_Line();
}

void Print_Short_Form() {
  // The one-line form goes to standard error; standard output is restored afterwards so the
  // summary and later output are not redirected.
  Console::Use_Error_Stream();
  for (Message_Id e = Erroutc::First_Message; e != 0; e = Erroutc::Message(e).Next) {
    if (!Erroutc::Message(e).Deleted) Print_One_Line(e);
  }
  Console::Use_Output_Stream();
}

// An empty line, the message's source line, then its line group; gives the
// first message after the group.
Message_Id Print_Group(Message_Id e, std::string_view source_type) {
  const Erroutc::Message_Record& m = Erroutc::Message(e);
  Console::End_Line();
  // A message without a file prints only the blank line, with no header and no source line.
  if (m.Sfile != 0) Print_Source_Line(m.Line, m.Sfile, true, source_type);
  // Print_Line_Messages prints the flag line and every message of the group and returns the
  // message after the group, which the caller's Next_Kept_Message then moves past any deleted
  // ones.
  return Erroutc::Print_Line_Messages(e);
}

void Print_Verbose_Form(std::string_view source_type) {
  for (Message_Id e = Erroutc::Next_Kept_Message(Erroutc::First_Message); e != 0;
       e = Erroutc::Next_Kept_Message(e)) {
    e = Print_Group(e, source_type);
  }
}

// Every line of the root file, with the messages under the lines that
// carry them, then the groups of the other files.
void Print_Whole_Source(std::string_view source_type) {
  Sinput::File_Index root = Sinput::Root_File;
  Console::End_Line();
  // Finds the first kept message of the root file; the walk below prints only the root lines that
  // carry it and its successors.
  Message_Id e = Erroutc::Next_Kept_Message(Erroutc::First_Message);
  while (e != 0 && Erroutc::Message(e).Sfile != root) e = Erroutc::Next_Kept_Message(Erroutc::Message(e).Next);
  int32_t lines = root == 0 ? 0 : Sinput::Line_Count_Of(root);
  for (int32_t line = 1; line <= lines; line++) {
    // Print_Source_Line without the number prints only the header when the file changes, so lines
    // without messages produce no output; the first iteration prints the root file's header.
    bool with_number = e != 0 && Erroutc::Message(e).Sfile == root && Erroutc::Message(e).Line == line;
    Print_Source_Line(line, root, with_number, source_type);
    if (with_number) {
      e = Erroutc::Print_Line_Messages(e);
      // Adds the blank line that separates one line's messages from the next listed line.
      Console::End_Line();
    }
  }
  // A second pass over the whole chain prints the other files' groups; root messages are stepped
  // over one at a time because they were printed above.
  for (e = Erroutc::Next_Kept_Message(Erroutc::First_Message); e != 0; e = Erroutc::Next_Kept_Message(e)) {
    if (Erroutc::Message(e).Sfile == root) {
      e = Erroutc::Message(e).Next;
    } else {
      e = Print_Group(e, source_type);
    }
  }
}

void Print_Summary(int32_t errors, int32_t warnings) {
  // The blank line before the summary is only printed when something was reported or the whole
  // source was listed.
  if (errors + warnings > 0 || Options::Settings.List_Main_Source) Console::End_Line();
  // With no messages the summary stays on standard output; with messages it goes to standard error
  // unless the short form was forced.
  if (errors + warnings != 0 && !Options::Settings.Short_Message_Form) Console::Use_Error_Stream();
  int32_t lines = Sinput::Root_File == 0 ? 0 : Sinput::Line_Count_Of(Sinput::Root_File);
  Console::Put_Char(' ');
  Console::Put_Number(lines);
  Console::Put_Text(lines == 1 ? " line: " : " lines: ");
  if (errors == 0) {
    Console::Put_Text("No errors");
  } else if (errors == 1) {
    Console::Put_Text("1 error");
  } else {
    Console::Put_Number(errors);
    Console::Put_Text(" errors");
  }
  if (warnings != 0) {
    Console::Put_Text(", ");
    Console::Put_Number(warnings);
    Console::Put_Text(warnings == 1 ? " warning" : " warnings");
    if (Options::Settings.Warning_Handling == Options::Warning_Mode::TREAT_AS_ERROR) {
      Console::Put_Text(warnings == 1 ? " (treated as error)" : " (treated as errors)");
    }
  }
  Console::End_Line();
  Console::Use_Output_Stream();
}

}  // namespace

void Print_Source_Line(int32_t line, Sinput::File_Index file, bool with_number, std::string_view source_type) {
  if (file != Erroutc::Last_Listed_File) {
    Console::Put_Text("==============Error messages for ");
    Console::Put_Text(source_type);
    Console::Put_Text(" file: ");
    Console::Put_Text(Namet::Text_Of(Sinput::Listing_Path_Of(file)));
    Console::End_Line();
    Erroutc::Last_Listed_File = file;
  }
  if (!with_number) return;
  // Copies the line from its first character up to a CR, LF or end-of-file character; tabs are
  // printed as they are, so the flag line lines up under them.
  Erroutc::Print_Line_Number(Sinput::Line_Number_For_Listing(line, file));
  Sinput::Source_Text text = Sinput::Text_Of(file);
  for (Sinput::Position p = Sinput::Line_Start_Of_Line(line, file);; p++) {
    char c = text[p];
    if (c == 10 || c == 13 || c == Sinput::End_Of_File_Char) break;
    Console::Put_Char(c);
  }
  Console::End_Line();
}

void Print_Messages(std::string_view source_type) {
  // Duplicates go first, so the counts read next already leave out the dropped messages (two equal
  // reports counting 2 list as 1).
  Remove_Duplicates();
  int32_t errors = Err_Vars::Error_Count;
  int32_t warnings = Err_Vars::Warning_Count;
  const Options::Settings_Record& settings = Options::Settings;
  // List_Main_Source wins over Verbose; Short_Message_Form overrides both.
  if ((!settings.Verbose && !settings.List_Main_Source) || settings.Short_Message_Form) {
    Print_Short_Form();
  } else if (settings.List_Main_Source) {
    Print_Whole_Source(source_type);
  } else {
    Print_Verbose_Form(source_type);
  }
  if (settings.Verbose || settings.List_Main_Source) Print_Summary(errors, warnings);
  // Only the exact count triggers the line: with a limit of 2, two messages print it and three do
  // not; a limit of 0 never does.
  if (settings.Error_Limit != 0 && errors + warnings == settings.Error_Limit) {
    Console::Use_Error_Stream();
    Console::Put_Text("fatal error: maximum errors reached");
    Console::End_Line();
    Console::Use_Output_Stream();
  }
  // The warnings are folded into the errors only after the summary, so the summary still lists
  // them as warnings.
  if (settings.Warning_Handling == Options::Warning_Mode::TREAT_AS_ERROR) {
    Err_Vars::Error_Count = errors + warnings;
    Err_Vars::Warning_Count = 0;
  }
}

}  // namespace Errutil
