// Start-up of the units of this folder, after those of the folders below:
// each unit with state back to its initial state, in dependency order.
#pragma once

namespace Parser_Units {

void Start_Up();

}  // namespace Parser_Units
