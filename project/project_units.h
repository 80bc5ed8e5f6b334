// Start-up of the units of this folder, after those of the folders below:
// each unit with state back to its initial state, in dependency order.
#pragma once

namespace Project_Units {

void Start_Up();

}  // namespace Project_Units
