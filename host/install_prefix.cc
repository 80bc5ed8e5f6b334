// Relocation of compiled-in installation paths.
#include "install_prefix.h"

#include <unistd.h>

#include <cstdlib>

namespace Install_Prefix {

std::string Base_Prefix{Default_Base_Prefix};

namespace {

constexpr std::string_view Env_Prefix = "/dev/env/";
constexpr int Max_Expansions = 64;

bool Is_Separator(char c) { return c == '/' || c == '\\'; }

// The environment variable's value, or nothing when unset.
const char* Variable(const std::string& name) { return std::getenv(name.c_str()); }

// True when text is empty or made only of separators and "." components.
bool Only_Separators_And_Dots(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (Is_Separator(text[i])) continue;
    bool dot_component = text[i] == '.' && (i + 1 == text.size() || Is_Separator(text[i + 1]));
    if (!dot_component) return false;
  }
  return true;
}

// Position of the next ".." component at or after from: "..", then a
// separator, preceded by a separator and not at the very start.
size_t Next_Parent_Step(const std::string& path, size_t from) {
  for (size_t i = from < 1 ? 1 : from; i + 2 < path.size(); ++i) {
    if (path[i] == '.' && path[i + 1] == '.' && Is_Separator(path[i + 2]) &&
        Is_Separator(path[i - 1])) {
      return i;
    }
  }
  return std::string::npos;
}

// Drops "dir/../" wherever dir cannot be entered; stops at the first
// parent step whose directory can be.
void Drop_Dead_Parent_Steps(std::string& path) {
  size_t step = Next_Parent_Step(path, 1);
  while (step != std::string::npos) {
    const std::string dir = path.substr(0, step - 1);
    if (Only_Separators_And_Dots(dir) || ::access(dir.c_str(), X_OK) == 0) return;
    size_t component = dir.find_last_of("/\\");
    component = component == std::string::npos ? 0 : component + 1;
    path.erase(component, step + 3 - component);
    step = Next_Parent_Step(path, component);
  }
}

}  // namespace

void Store_Base_Prefix(std::string_view text, size_t length) {
  Base_Prefix.assign(text.substr(0, length));
}

std::string Expand_Leading_Key(std::string_view path) {
  std::string result(path);
  int rounds = 0;
  while (!result.empty() && (result[0] == '@' || result[0] == '$')) {
    size_t key_end = 1;
    while (key_end < result.size() && result[key_end] != '\0' && !Is_Separator(result[key_end])) {
      ++key_end;
    }
    const std::string key = result.substr(1, key_end - 1);
    std::string value;
    if (result[0] == '@') {
      const char* root = Variable(key + "_ROOT");
      value = root != nullptr ? root : Base_Prefix;
      if (value.empty()) value = Default_Base_Prefix;
    } else {
      const char* v = Variable(key);
      value = v != nullptr ? v : std::string(Default_Base_Prefix);
    }
    result = value + result.substr(key_end);
    // A value that itself begins with a key is expanded on the next round;
    // keys that lead back to each other would never end, so rounds are few.
    if (++rounds == Max_Expansions) break;
  }
  return result;
}

std::string Fix_Env_Path(std::string_view path) {
  if (!path.starts_with(Env_Prefix)) return std::string(path);
  std::string_view rest = path.substr(Env_Prefix.size());
  size_t end = rest.find_first_of("/\\");
  const std::string name(rest.substr(0, end));
  const char* value = Variable(name);
  std::string result = value != nullptr ? value : "";
  if (end != std::string_view::npos) result += rest.substr(end);
  return result;
}

std::string Rebase_Path(std::string_view path, std::string_view key) {
  std::string result;
  if (!key.empty() && path.starts_with(Base_Prefix)) {
    std::string key_text = key.starts_with('$') ? std::string(key) : "@" + std::string(key);
    result = Expand_Leading_Key(key_text + std::string(path.substr(Base_Prefix.size())));
  } else {
    result.assign(path);
  }
  Drop_Dead_Parent_Steps(result);
  if (result.starts_with(Env_Prefix)) result = Fix_Env_Path(result) + "/";
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

}  // namespace Install_Prefix
