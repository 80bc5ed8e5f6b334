// Writing straight to a file descriptor, past the console's line buffer.
#pragma once

#include <string_view>

namespace Raw_Io {

// Writes all of text to the descriptor, going on after interrupted and
// partial writes; false when the descriptor takes no more.
bool Write_All(int descriptor, std::string_view text);

}  // namespace Raw_Io
