// The version text of both programs.
#pragma once

#include <string>

namespace Tool_Version {

std::string Version_Text();

}  // namespace Tool_Version
