// Host properties fixed when the program starts.
#pragma once

namespace Host_Params {

extern bool Host_Is_VMS;

// Unit start-up: takes the host's answer (False here).
void Start_Up();

}  // namespace Host_Params
