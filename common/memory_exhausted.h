// The line "available memory exhausted" that every stop for exhausted memory
// writes on standard error before anything else of its report.
#pragma once

#include <string_view>

namespace Memory_Exhausted {

// Writes the line once in a run: a stop whose report runs out again, or a
// catch that reports an error whose raiser already wrote the line, adds no
// second one.
void Report();

// That line, then Types::Unrecoverable_Error with text.
[[noreturn]] void Raise(std::string_view text);

// Unit start-up: a fresh run, in which the line is not written yet.
void Start_Up();

}  // namespace Memory_Exhausted
