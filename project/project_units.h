// Start-up of the units of this folder, after those of the folders below:
// each unit with state back to its initial state, in dependency order.
#pragma once

namespace Project_Units {

void Start_Up();

// The run's set-up, done by the generator once it has a project to read
// (not by the start-up): the names of Common_Units::Set_Up_Names, then the
// project data initialised. The names the generator compares against are
// entered once the tree is loaded (Bld::Load_Root_Project).
void Set_Up_Run();

}  // namespace Project_Units
