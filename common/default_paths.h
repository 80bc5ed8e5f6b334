// The compiled-in directory texts and the prefix they are relocated from.
// The relocating functions live with the search paths of the host layer.
#pragma once

#include <string_view>

namespace Default_Paths {

inline constexpr std::string_view Relocation_Prefix = "/dev/env/DJDIR/";
inline constexpr std::string_view Include_Directory_Text =
    "/dev/env/DJDIR/lib/zemc/djgpp/3.46/adainclude/";
inline constexpr std::string_view Object_Directory_Text =
    "/dev/env/DJDIR/lib/zemc/djgpp/3.46/adalib/";
inline constexpr std::string_view Target_Text_Value = "i586-pc-msdosdjgpp/";
inline constexpr std::string_view Search_Prefix_Text = "/dev/env/DJDIR/lib/zemc/djgpp/3.46/";

}  // namespace Default_Paths
