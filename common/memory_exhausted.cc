// The line every stop for exhausted memory writes first, once in a run.
#include "memory_exhausted.h"

#include "console.h"
#include "types.h"

namespace Memory_Exhausted {

namespace {

bool Reported = false;

}  // namespace

void Report() {
  if (Reported) return;
  Reported = true;
  Console::Use_Error_Stream();
  Console::Put_Text("available memory exhausted");
  Console::End_Line();
  Console::Use_Output_Stream();
}

void Raise(std::string_view text) {
  Report();
  Types::Raise_Unrecoverable_Error(text);
}

void Start_Up() { Reported = false; }

}  // namespace Memory_Exhausted
