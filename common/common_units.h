// Start-up of the units of this folder: each unit with state back to its
// initial state, in dependency order. Every program runs Start_Up first; a
// program that reads project files also runs Start_Up_Project_Reading.
#pragma once

namespace Common_Units {

// The units both programs read: the console, the line for exhausted
// memory and the options. (The small types have no state; the name
// table's work buffer, which both use, needs no start-up: its tables do,
// and only project reading reads them.)
void Start_Up();

// The units only the reading of project files reads: the host parameters,
// the debug flags, the name table, character tables, preset names, strings,
// universal numbers, style switches and tree files.
// Kept in a file of its own, so that a program that never calls it does not
// carry these units.
void Start_Up_Project_Reading();

// The names of a run, set up by the generator once it has a project to read
// (not by the start-up): the character tables of the selected identifier
// set, the name table with its one-character names, then the preset names.
void Set_Up_Names();

}  // namespace Common_Units
