// Debug flags: two sets of flags, one per character '1'..'9', 'A'..'Z',
// 'a'..'z', all off; nothing in either program sets them.
#pragma once

namespace Debug_Flags {

// Start-up: every flag of both sets off.
void Start_Up();

bool Is_Set(char c);          // first set
bool Is_Second_Set(char c);   // second set
void Set_Flag(char c, bool value);
void Set_Second_Flag(char c, bool value);
bool Flag_K();
bool Always_False();

}  // namespace Debug_Flags
