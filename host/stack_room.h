// The room left on the stack for a recursion whose depth follows the input:
// project files read one inside another, declarations and parentheses
// nested in one file. Each such level asks before it goes deeper, so that a
// nesting too deep for the stack is refused with a message instead of
// ending the program with a signal.
#pragma once

#include <cstddef>

namespace Stack_Room {

// Bytes kept free below the deepest level that asked: the work a level does
// before it asks again or returns (loading and scanning a file, decoding a
// name of up to 16 KB into a message, the C library's calls) must fit in it.
// Measured on chains cut at the edge, that work crashed with a reserve of
// 4 KB in an optimised build and of 12 KB in an unoptimised sanitizer build
// whose locals stay on the stack; 64 KB leaves room beyond both.
inline constexpr size_t Reserve = 64 * 1024;

// No limit read yet: every level has room; no argument noted.
void Start_Up();

// Notes the program's arguments, whose texts the system puts at the start
// of the stack with those of the environment: where the environment is
// empty, they mark that start.
void Note_Arguments(int argc, char** argv);

// Reads the stack's limit and where the stack starts; called on the
// program's main thread before a recursion that asks begins. With no limit
// (or none that can be read) every level has room.
void Measure();

// Whether the stack holds another level: `more` bytes for the level's own
// work and Reserve bytes still free below the caller's frame, within the
// limit read by the last Measure.
bool Has_Room(size_t more = 0);

}  // namespace Stack_Room
