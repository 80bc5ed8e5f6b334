// Debug flags: two sets, one flag per character '1'..'9', 'A'..'Z', 'a'..'z'.
#include "debug_flags.h"

namespace Debug_Flags {

namespace {

// Indexed by the character's code as unsigned char, so any char reads within bounds; only flag
// characters are ever set true.
bool First_Set[256];
bool Second_Set[256];

bool Is_Flag_Char(char c) {
  return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

void Start_Up() {
  for (bool& flag : First_Set) flag = false;
  for (bool& flag : Second_Set) flag = false;
}

// Reading a character that is not a flag character gives false.
bool Is_Set(char c) { return First_Set[static_cast<unsigned char>(c)]; }
bool Is_Second_Set(char c) { return Second_Set[static_cast<unsigned char>(c)]; }

// Any other character is ignored without notice.
void Set_Flag(char c, bool value) {
  if (Is_Flag_Char(c)) First_Set[static_cast<unsigned char>(c)] = value;
}

void Set_Second_Flag(char c, bool value) {
  if (Is_Flag_Char(c)) Second_Set[static_cast<unsigned char>(c)] = value;
}

bool Flag_K() { return Is_Set('k'); }
bool Always_False() { return false; }

}  // namespace Debug_Flags
