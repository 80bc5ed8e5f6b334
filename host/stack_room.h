// The room left on the stack for a recursion whose depth follows the input:
// project files read one inside another, declarations and parentheses
// nested in one file. Each such level asks before it goes deeper, so that a
// nesting too deep for the stack is refused with a message instead of
// ending the program with a signal.
#pragma once

#include <cstddef>

namespace Stack_Room {

// Bytes kept free below the deepest level that asked: the work a level does
// before it asks again or returns (a level of declarations or of a list with
// the first level below it, which does not ask, an error message, the C
// library's calls) must fit in it. Measured on chains of files, 100 nested
// case constructions and 10,000 nested parentheses cut at every 3 KB of
// stack from 24 to 300 KB: no crash with 8 KB (a file 8 KB more) in the
// unoptimised build and 16 KB in the unoptimised sanitizer build, and, in
// the optimised build, with 4 KB beside a file's 8 KB. Twice those figures,
// the sanitizer's locals kept on the stack, or not, alike.
namespace Internal {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool Sanitized = true;
#else
inline constexpr bool Sanitized = false;
#endif
#else
inline constexpr bool Sanitized = false;
#endif
#if defined(__OPTIMIZE__)
inline constexpr bool Optimized = true;
#else
inline constexpr bool Optimized = false;
#endif
}  // namespace Internal
inline constexpr size_t Reserve =
    Internal::Sanitized ? 32 * 1024 : (Internal::Optimized ? 8 * 1024 : 16 * 1024);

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
