// Start-up of the units of this folder: each unit with state back to its
// initial state, in dependency order. Every program runs it first.
#pragma once

namespace Common_Units {

void Start_Up();

}  // namespace Common_Units
