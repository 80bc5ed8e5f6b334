// Writing straight to a file descriptor.
#include "raw_io.h"

#include <unistd.h>

#include <cerrno>

namespace Raw_Io {

bool Write_All(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(size_t(written));
  }
  return true;
}

}  // namespace Raw_Io
