// The project-file scanner: turns the text of a loaded project file into
// tokens, one per call of Next_Token, leaving each in the current-token state
// of Tokens. It reads the whole lexical language from which project files are
// taken, reports every lexical problem through Errutil and always goes on.
#pragma once

#include <cstdint>

#include "name_casing.h"
#include "sinput.h"

namespace Project_Scanner {

// Characters marked here are returned as TOK_SPECIAL instead of being
// illegal; all False at program start.
extern bool Special_Characters[256];
// A physical line end is returned as TOK_END_OF_LINE.
extern bool Line_End_Tokens;
// A comment is returned as TOK_COMMENT.
extern bool Comment_Tokens;

// Unit start-up: no special character, no line-end or comment tokens.
void Start_Up();

// Marks the reserved words, makes source_file the current file and puts the
// scan at its first non-blank character of the first line. Reads no token.
void Start(int32_t unit, Sinput::File_Index source_file);

// Scans one token into the current-token state.
void Next_Token();

void Set_Line_End_Tokens(bool value);
void Set_Comment_Tokens(bool value);

// Marks c special when it is one of # $ ? @ \ ^ _ ` ~; ignores any other.
void Allow_Special_Char(char c);
void Reset_Special_Characters();

// The casing of the current token's text.
Name_Casing::Casing_Kind Token_Casing();

// The project step after each identifier and literal: a string literal or
// operator symbol becomes TOK_STRING_LITERAL named by its text.
void After_Scan();

}  // namespace Project_Scanner
