// Layout and letter-case checks that the scanner applies while it reads a
// file. Each reports a "(style)" message, and only when
// Options::Settings.Style_Checks_On and the style switch of the check are set.
#pragma once

#include <cstdint>

#include "name_casing.h"
#include "namet.h"
#include "sinput.h"

namespace Style_Checks {

// Helpers of the checks below.
void Space_Required(Sinput::Position p);
void Space_Not_Allowed(Sinput::Position p);
void Require_Preceding_Space();
void Require_Following_Space();
void Check_No_Space_Before();
void Check_No_Space_After();
bool Is_White_Space(char c);
Name_Casing::Casing_Kind Token_Casing();
bool Is_Box_Comment();
// Whether messages take the column insertion (switch l).
bool RM_Column_Check();

// Called by the scanner at the token or character named.
void Check_Apostrophe();
void Check_Arrow();
void Check_Box();
void Check_Colon();
void Check_Colon_Equal();
void Check_Comma();
void Check_Dot_Dot();
void Check_Left_Paren();
void Check_Right_Paren();
void Check_Semicolon();
void Check_Vertical_Bar();
void Check_HT();                 // at a horizontal tab at the scan position
void Check_Keyword_Casing();
void Check_Line_Terminator(int32_t length);  // length of the line before its terminator
void Check_Comment();            // the scan position is at the first '-'

// Complete, though the scanner never calls them.
void Check_Abs_Not();
void Check_Binary_Operator();
void Check_Unary_Operator();
void Check_Indentation();
void Check_Attribute_Casing();
void Check_Pragma_Casing();
void Check_Then(Sinput::Position if_position);
void Check_End_Label(Namet::Name_Ref name);
void Check_Exit_Label(Namet::Name_Ref name);

// The name kept by Check_End_Label and Check_Exit_Label for their messages.
extern Namet::Name_Ref Label_Name;

// Unit start-up: no label name kept.
void Start_Up();

}  // namespace Style_Checks
