// Reporting problems found in project files, and listing the recorded
// messages in the one-line form or the -v form.
#pragma once

#include <string_view>

#include "sinput.h"

namespace Errutil {

// When True, Report_Error does nothing.
extern bool Ignore_Errors;
void Set_Ignore_Errors(bool value);

// Unit start-up: Ignore_Errors False.
void Start_Up();

// A message template is the text of the message with these characters
// read specially (a quote ' before any of them, or before a capital, makes
// it plain text):
//   %   the next insertion name (Err_Vars::Insert_Name_1, then 2, then 3),
//       in double quotes, in the casing of the file's identifiers;
//   {   the next insertion name as a file name, in double quotes;
//   *   Insert_Name_1 as a reserved word: lower case, in double quotes;
//   #   the location of Err_Vars::Insert_Position ("at line 12", or
//       "at file:12" in another file);
//   ^   Err_Vars::Insert_Number_1 in decimal;
//   @   the column Err_Vars::Insert_Column (only under the style check
//       that asks for it);
//   `   opens or closes a part printed in double quotes;
//   ?   the message is a warning;
//   |   the error is not serious;
//   \   the message continues the one before it (put it first);
//   !   the message is kept even when its line already has one;
//   $ } &  nothing;
//   a run of two or more capital letters is a reserved word, printed in
//   double quotes in lower case ("END expected" gives "end" expected).
// Every template of the system puts '?' and '\' first. A template that
// starts with "(style)" is a style message.

// Records one message built from the template, flagged at position flag
// (No_Position: recorded without a location).
void Report_Error(std::string_view text, Sinput::Position flag);
// At the current token; at TOK_EOF just after the previous token instead.
void Report_Error_At_Token(std::string_view text);
void Report_Error_At_Previous_Token(std::string_view text);
void Report_Error_At_Scan(std::string_view text);
void Report_Error_After_Previous_Token(std::string_view text);

// Expands a template into Erroutc::Message_Buffer.
void Build_Message_Text(std::string_view text, Sinput::Position flag);
void Add_Column_Insertion();

// Empties the message tables and the counters.
void Reset_Messages();

// Lists every kept message after removing duplicates; source_type is the
// word of the -v header ("project").
void Print_Messages(std::string_view source_type);
void Print_Source_Line(int32_t line, Sinput::File_Index file, bool with_number,
                       std::string_view source_type);

}  // namespace Errutil
