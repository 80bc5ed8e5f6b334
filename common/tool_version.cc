// The version text, stored once with its terminating zero.
#include "tool_version.h"

namespace Tool_Version {

namespace {
constexpr char Stored_Version[] = "3.4.6";
}  // namespace

std::string Version_Text() { return std::string(Stored_Version); }

}  // namespace Tool_Version
