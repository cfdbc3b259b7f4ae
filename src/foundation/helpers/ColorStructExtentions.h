// ColorStructExtentions: colours to and from text (stored records, HTML colour text, the engine's RGBA form).
#pragma once

#include "engine/math/Color.h"

#include <string>
#include <string_view>

struct ColorStructExtentions {
    /// "#RRGGBBAA" in upper-case hexadecimal; each channel is rounded to the nearest of 0..255.
    static std::string Serialize(engine::Color colour);
    /// HTML colour text ("#" and 3, 4, 6 or 8 hexadecimal digits, or a colour name); on failure
    /// logs an error and gives (0, 0, 0, 0).
    static engine::Color DeserializeColor(std::string_view text);
    /// The same parse with its own error line.
    static engine::Color ColorFromHex(std::string_view text);
    /// The engine's "RGBA(r, g, b, a)" text, numbers read invariantly; fewer than four numbers, or a
    /// part that is not a number, logs an error and gives (0, 0, 0, 0).
    static engine::Color ParseColor(std::string_view text);
};
