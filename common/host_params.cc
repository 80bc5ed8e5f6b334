// Host properties fixed when the program starts.
#include "host_params.h"

namespace Host_Params {

bool Host_Is_VMS = false;

void Start_Up() { Host_Is_VMS = false; }

}  // namespace Host_Params
