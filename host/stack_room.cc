// The room left on the stack for a recursion whose depth follows the input.
//
// A guard rather than an explicit stack: the readers of project files,
// declarations and expressions are recursive by nature, one function per
// rule, and each nesting already has a limit that refuses it with a message;
// the guard makes the same refusal come earlier where the stack is smaller
// than those limits need (a level of the project-file chain takes 0.5 to
// 0.75 KB in an optimised build and several times that in a sanitizer
// build). The walks that follow the chain after reading do not recurse.
#include "stack_room.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" {
extern char** environ;
}

namespace Stack_Room {

namespace {

// The lowest frame address at which a level still has room; 0: any.
uintptr_t Lowest_Frame = 0;

// The frame's own address, not a local's: a sanitizer may keep locals
// elsewhere.
[[gnu::noinline]] uintptr_t Frame_Address() {
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

// The end of the highest argument text noted; 0: none.
uintptr_t Arguments_End = 0;

uintptr_t End_Of(const char* text) { return reinterpret_cast<uintptr_t>(text) + std::strlen(text) + 1; }

// Where the stack starts, as near as a program can tell without asking the
// system for its mappings: the system puts the texts of the arguments and
// the environment at the start of the main thread's stack, under only the
// program's own path and a few bytes of its own (the stacks grow down on
// every host the programs build for), so the highest end of one of them
// within the limit above `here` marks it; `here` itself when none is there.
uintptr_t Stack_Start(uintptr_t here, rlim_t limit) {
  uintptr_t start = here;
  const auto take = [&](uintptr_t end) {
    if (end > start && end - here < limit) start = end;
  };
  take(Arguments_End);
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) take(End_Of(*entry));
  return start;
}

}  // namespace

void Start_Up() {
  Lowest_Frame = 0;
  Arguments_End = 0;
}

void Note_Arguments(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    if (argv[i] != nullptr) Arguments_End = std::max(Arguments_End, End_Of(argv[i]));
  }
}

void Measure() {
  Lowest_Frame = 0;
  const uintptr_t here = Frame_Address();
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  if (limit.rlim_cur >= here) return;
  const uintptr_t start = Stack_Start(here, limit.rlim_cur);
  const uintptr_t usable = limit.rlim_cur > Reserve ? uintptr_t(limit.rlim_cur - Reserve) : 0;
  Lowest_Frame = start - usable;
}

bool Has_Room(size_t more) {
  const uintptr_t frame = Frame_Address();
  return frame >= Lowest_Frame && frame - Lowest_Frame >= more;
}

}  // namespace Stack_Room
