// Reporting problems found in project files, and listing the recorded
// messages in the one-line form or the -v form.
#pragma once

#include <string_view>

#include "sinput.h"

namespace Errutil {

// When True, Report_Error does nothing.
extern bool Ignore_Errors;
void Set_Ignore_Errors(bool value);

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
