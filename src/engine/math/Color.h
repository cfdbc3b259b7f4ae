// Color (float RGBA, 0..1) and Color32 (byte RGBA), with HSV and HTML colour text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Holds colours as four floats for arithmetic or four bytes for compact storage, with implicit
// conversion both ways. The float operators never clamp, so sums and products may leave 0..1 until
// a conversion to bytes brings them back. The byte form blends by passing through the float form.
// This forward declaration lets Color name Color32 in a constructor before the byte type is
// complete.
struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Only declared here, because the body reads the members of Color32; it is defined below that
    // type.
    constexpr Color(Color32 c);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 1, 0, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled along with the other channels: White() * 0.5f gives (0.5, 0.5, 0.5, 0.5).
    // Use WithAlpha afterwards to keep a colour opaque.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color&) const = default;
    // Any index other than 0, 1 or 2 selects alpha, negative ones included.
    constexpr float& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
    constexpr float operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // The weights add up to 1, so white gives about 1; alpha plays no part.
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float MaxColorComponent() const { return std::max({r, g, b}); }
    // A t outside 0..1 extrapolates: from 0 to 1 at t = 1.5 a channel becomes 1.5.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, std::clamp(t, 0.0f, 1.0f)); }

    /// Hue, saturation and value, each 0..1.
    static void RGBToHSV(Color c, float& h, float& s, float& v);
    static Color HSVToRGB(float h, float s, float v);
};

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    /// Rounds each channel, clamped to 0..255.
    constexpr Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    constexpr bool operator==(const Color32&) const = default;

    static constexpr std::uint8_t ToByte(float v) {
        // Clamping first keeps the cast in byte range, and adding 0.5 turns truncation into
        // rounding: 0.5 becomes 127.5, then 128, while 1 becomes 255.5, then 255.
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    // Blending happens in floats and rounds once at the end, so 0 to 255 at t = 0.5 gives 128.
    static constexpr Color32 Lerp(Color32 x, Color32 y, float t) { return Color32(Color::Lerp(x, y, t)); }
};

constexpr Color::Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

/// HTML colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name such as "red".
struct ColorUtility {
    static std::optional<Color> ParseHtmlString(std::string_view text);
    static bool TryParseHtmlString(std::string_view text, Color& out);
    /// 3, 4, 6 or 8 hexadecimal digits without "#"; a missing alpha is opaque.
    static std::optional<Color32> ParseHexDigits(std::string_view digits);
    /// "RRGGBB" and "RRGGBBAA", upper case, without "#".
    static std::string ToHtmlStringRGB(Color c);
    static std::string ToHtmlStringRGBA(Color c);
};

} // namespace engine
