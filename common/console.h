// Buffered console: every message, banner and listing goes through one line
// buffer written to standard output or standard error, one write per line.
#pragma once

#include <cstdint>
#include <string_view>

namespace Console {

using Line_Hook_Procedure = void (*)(std::string_view line);

// Start-up: a closed pipe or a file grown past the process's size limit
// must show as a failed write, not end the process by signal, so SIGPIPE
// and SIGXFSZ are ignored from here on. The line starts empty, on standard
// output, with no hook.
void Start_Up();

void Put_Char(char c);
void Put_Text(std::string_view text);
void Put_Number(int32_t value);
void End_Line();
void Put_Text_Line(std::string_view text);
void Flush_Line();
void Use_Error_Stream();
void Use_Output_Stream();
int32_t Next_Column();
int Output_Descriptor();
void Install_Line_Hook(Line_Hook_Procedure hook);
void Remove_Line_Hook();

// Debug writers; each ends the line.
void Put_Char_Line(char c);
void Put_Debug_Text(std::string_view text);
void Put_Number_Line(int32_t value);
void Put_Boolean_Line(bool value);
void Put_Label_Char(std::string_view label, char c);
void Put_Label_Text(std::string_view label, std::string_view text);
void Put_Label_Number(std::string_view label, int32_t value);
void Put_Label_Boolean(std::string_view label, bool value);

}  // namespace Console
