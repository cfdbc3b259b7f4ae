// ZestSchoolColors: the app's palette of named colours.
#pragma once

#include "engine/math/Color.h"

#include <string_view>

struct ZestSchoolColors {
    /// The palette colour of the trimmed, lower-cased name; a name not in the palette logs a
    /// warning and gives white.
    static engine::Color GetColorFromName(std::string_view colorName);
};
