// Start-up of the units of this folder, after those of the folder below:
// each unit with state back to its initial state, in dependency order.
#pragma once

namespace Host_Units {

void Start_Up();

}  // namespace Host_Units
