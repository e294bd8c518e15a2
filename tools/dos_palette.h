// The 16 colours of the PC's colour text modes, as "#RRGGBB".
#pragma once

namespace shots {

inline constexpr const char* kDosColours[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA",  // black, blue, green, cyan
    "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",  // red, magenta, brown, light grey
    "#555555", "#5555FF", "#55FF55", "#55FFFF",  // dark grey, light blue, light green, light cyan
    "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",  // light red, light magenta, yellow, white
};

}  // namespace shots
