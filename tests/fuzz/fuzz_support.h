// What the fuzz targets share: the start-up that each input begins with, so
// that a long run neither grows nor carries state from one input to the
// next, their scratch directory, and a checked file writer.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common_test_support.h"
#include "host_test_support.h"

namespace Fuzz_Support {

// Every unit up to the scanner's folder started, and the names set up as
// the generator's entry sets them up.
inline void Start_Up_Scan_Units() { Host_Test_Support::Start_Up_Host_Units(); }

// A directory of this run, removed with everything in it when the run ends.
inline const std::string& Scratch_Path() {
  static const Common_Test::Scratch_Directory dir;
  return dir.Path;
}

// Writes text to path whole; a failure ends the run, since the target could
// not test what it meant to.
inline void Write_File(const std::string& path, std::string_view text) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) std::abort();
    written += size_t(n);
  }
  close(fd);
}

// The whole content of a file; a file that cannot be read ends the run.
inline std::string Read_File(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  std::string text;
  char chunk[4096];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) != 0;) {
    if (n < 0) std::abort();
    text.append(chunk, size_t(n));
  }
  close(fd);
  return text;
}

// For a target that changes directory at start-up: every path of the
// command line (corpus directories, a replayed input, and the values of the
// flags that name files) made absolute against the directory the run
// started in. The fuzzer reads the command line only after the target's
// start-up, so the paths then still name what the user meant.
inline void Make_Paths_Absolute(int* argc, char*** argv) {
  static constexpr std::string_view Path_Flags[] = {
      "-artifact_prefix=", "-exact_artifact_path=", "-dict=",
      "-merge_control_file=", "-features_dir=", "-data_flow_trace="};
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  char* start = getcwd(nullptr, 0);
  if (start == nullptr) std::abort();
  const std::string directory = std::string(start) + "/";
  std::free(start);
  auto absolute = [&](std::string_view path) {
    return path.starts_with("/") ? std::string(path) : directory + std::string(path);
  };
  texts.assign(*argv, *argv + *argc);
  for (size_t j = 1; j < texts.size(); j++) {
    std::string& text = texts[j];
    if (!text.starts_with("-")) {
      text = absolute(text);
      continue;
    }
    for (std::string_view flag : Path_Flags) {
      if (text.starts_with(flag)) text = std::string(flag) + absolute(text.substr(flag.size()));
    }
  }
  pointers.clear();
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  *argv = pointers.data();
}

}  // namespace Fuzz_Support
