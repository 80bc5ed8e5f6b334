// Relocation of compiled-in installation paths: a path under the base
// prefix is re-rooted under a key resolved through the environment,
// parent steps that lead nowhere are dropped, virtual "/dev/env/" paths are
// made real and backslashes become slashes.
#pragma once

#include <string>
#include <string_view>

namespace Install_Prefix {

// The installation base; "/dev/env/DJDIR" until Store_Base_Prefix.
extern std::string Base_Prefix;

inline constexpr std::string_view Default_Base_Prefix = "/dev/env/DJDIR";

// Base_Prefix := the first length characters of text.
void Store_Base_Prefix(std::string_view text, size_t length);

// While path begins with '@' or '$', replaces the key after it (up to the
// first '/' or '\') by its value: the variable <key>_ROOT for '@', the
// variable <key> for '$'.
std::string Expand_Leading_Key(std::string_view path);

// Re-roots path under key when it begins with Base_Prefix, then drops
// unreachable parent steps, makes "/dev/env/" paths real and turns '\'
// into '/'. An empty key leaves the prefix alone.
std::string Rebase_Path(std::string_view path, std::string_view key);

// The host's reading of a "/dev/env/<variable>/rest" path: the variable's
// value followed by the rest.
std::string Fix_Env_Path(std::string_view path);

}  // namespace Install_Prefix
