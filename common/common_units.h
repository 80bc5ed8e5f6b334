// Start-up of the units of this folder: each unit with state back to its
// initial state, in dependency order. Every program runs it first.
#pragma once

namespace Common_Units {

void Start_Up();

// The names of a run, set up by the generator once it has a project to read
// (not by the start-up): the character tables of the selected identifier
// set, the name table with its one-character names, then the preset names.
void Set_Up_Names();

}  // namespace Common_Units
