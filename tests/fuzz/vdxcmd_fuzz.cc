// Fuzz target of vdxcmd's text functions: the forward-slash form, the
// normalised join and absolute form of paths, the installation prefix cut and
// the rewriting of dependency lines. The input is up to four texts separated
// by NUL bytes; the first byte of the first text also picks the deps mode.
// Each function must end without a crash, a leak or a read outside its text,
// and keep the properties that the commands rely on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "osint.h"
#include "vdxcmd.h"

namespace {

std::vector<std::string_view> Split(std::string_view rest, size_t count) {
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < count) {
    const size_t end = rest.find('\0');
    if (end == std::string_view::npos) break;
    fields.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  fields.push_back(rest);
  fields.resize(count);
  return fields;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void Check_Forward_Slash_Form(std::string_view text) {
  const std::string form = Vdxcmd::Forward_Slash_Form(text);
  Check(form.find('\\') == std::string::npos);
  Check(form.find("//") == std::string::npos);
  Check(form.size() <= text.size());
  Check(Vdxcmd::Forward_Slash_Form(form) == form);
}

// Joined to a directory without "." or ".." components, a path leaves none
// in the result: every one of its own is resolved.
void Check_Join(std::string_view path) {
  constexpr std::string_view directory = "/base/dir/";
  const std::string joined = Vdxcmd::Normalised_Join(directory, path);
  if (path.empty()) {
    Check(joined.empty());
    return;
  }
  Check(!joined.empty() && joined[0] == '/');
  size_t start = 0;
  while (start <= joined.size()) {
    size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string_view component = std::string_view(joined).substr(start, end - start);
    Check(component != "." && component != "..");
    start = end + 1;
  }
  const std::string absolute = Vdxcmd::Absolute_Form(directory, path);
  Check(absolute.find('\\') == std::string::npos);
  Check(Osint::Is_Absolute_Path(absolute));
}

void Check_Dependencies(std::string_view suffix, std::string_view file, std::string_view bytes,
                        bool append) {
  const std::string target = Vdxcmd::Dependency_Target_Text(file);
  Check(target.size() >= 3 && target[0] == ' ' && target.ends_with(": "));
  const std::string out = Vdxcmd::Rewritten_Dependencies(suffix, file, bytes, append);
  if (!bytes.empty()) Check(!out.empty() && out.back() == '\n');
  if (bytes.empty()) Check(out.empty());
}

}  // namespace

// The functions under test keep no state between calls: vdxcmd is started
// once, as one run of it starts.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Vdxcmd::Start_Up();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> fields = Split(input, 4);
  const bool append = !fields[0].empty() && (static_cast<unsigned char>(fields[0][0]) & 1) != 0;

  Check_Forward_Slash_Form(input);
  for (std::string_view field : fields) Check_Join(field);
  // Any directory, as make may pass it: only the absence of faults counts.
  (void)Vdxcmd::Absolute_Form(fields[0].empty() ? "/" : fields[0], fields[1]);

  const std::string prefix = Vdxcmd::Prefix_Of_Program(fields[1]);
  Check(fields[1].starts_with(prefix));

  Check_Dependencies(fields[1], fields[2], fields[3], append);
  return 0;
}
