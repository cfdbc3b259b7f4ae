/*
 * Converts colours between RGB and HSV and between colour values and HTML-style text. Parsing
 * takes hex digits after a '#' or else looks the text up in a fixed name table, and reports
 * failure as an empty optional. Writing goes through Color32, so the hex digits describe 8-bit
 * channels.
 */
#include "engine/math/Color.h"

#include "engine/reflect/Reflect.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine {

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    v = mx;
    // Black has no maximum to divide by, so its saturation is set to 0.
    s = mx > 0 ? d / mx : 0;
    // With all channels equal hue is undefined and reported as 0; returning here also avoids
    // dividing by zero.
    if (d <= 0) {
        h = 0;
        return;
    }
    float sector;
    // Hue is measured in sixths of the circle from the largest channel: red at 0, green at 2, blue
    // at 4. For (1, 0, 0.5) the sector is -0.5, and the wrap below turns -0.083 into about 0.917.
    if (mx == c.r) sector = (c.g - c.b) / d;
    else if (mx == c.g) sector = 2 + (c.b - c.r) / d;
    else sector = 4 + (c.r - c.g) / d;
    h = sector / 6;
    if (h < 0) h += 1;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0) return {v, v, v, 1};
    // Wraps hue into one turn, so -0.25 becomes 0.75.
    h = h - std::floor(h);
    const float scaled = h * 6;
    // For a tiny negative hue the wrap can round to exactly 1, making scaled 6; the remainder
    // brings that back to sector 0.
    const int sector = static_cast<int>(scaled) % 6;
    const float f = scaled - std::floor(scaled);
    // p is the lowest channel, q falls and t rises across a sector. Hue 0.5 at full saturation and
    // value is sector 3 with f 0, giving (0, 1, 1).
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
    }
}

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Names must be lower case, because the comparison lowers only the caller's text.
constexpr std::array<std::pair<std::string_view, Color32>, 24> kNames{{
    {"black", {0, 0, 0}},        {"silver", {192, 192, 192}}, {"gray", {128, 128, 128}},
    {"grey", {128, 128, 128}},   {"white", {255, 255, 255}},  {"maroon", {128, 0, 0}},
    {"red", {255, 0, 0}},        {"purple", {128, 0, 128}},   {"fuchsia", {255, 0, 255}},
    {"magenta", {255, 0, 255}},  {"green", {0, 128, 0}},      {"lime", {0, 255, 0}},
    {"olive", {128, 128, 0}},    {"yellow", {255, 255, 0}},   {"navy", {0, 0, 128}},
    {"blue", {0, 0, 255}},       {"teal", {0, 128, 128}},     {"aqua", {0, 255, 255}},
    {"cyan", {0, 255, 255}},     {"orange", {255, 165, 0}},   {"brown", {165, 42, 42}},
    {"darkblue", {0, 0, 139}},   {"lightblue", {173, 216, 230}}, {"pink", {255, 192, 203}},
}};

// Folds ASCII letters of a alone; b has to be lower case already.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

void AppendHex(std::string& out, std::uint8_t v) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    // High four bits first: 173 is 10 * 16 + 13 and is written "AD".
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
}

} // namespace

// Takes digits without the '#'. Three or four digits are one per channel, six or eight are two per
// channel; other lengths and non-hex characters fail.
std::optional<Color32> ColorUtility::ParseHexDigits(std::string_view d) {
    const std::size_t n = d.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::array<int, 8> v{};
    for (std::size_t i = 0; i < n; ++i)
        if ((v[i] = HexValue(d[i])) < 0) return std::nullopt;
    // Alpha stays 255 unless the text supplies a fourth channel. A short digit is doubled by
    // multiplying by 17, so "F80" gives 255, 136, 0.
    std::array<std::uint8_t, 4> ch{0, 0, 0, 255};
    const std::size_t channels = n <= 4 ? n : n / 2;
    for (std::size_t c = 0; c < channels; ++c)
        ch[c] = static_cast<std::uint8_t>(n <= 4 ? v[c] * 17 : v[2 * c] * 16 + v[2 * c + 1]);
    return Color32(ch[0], ch[1], ch[2], ch[3]);
}

std::optional<Color> ColorUtility::ParseHtmlString(std::string_view text) {
    if (!text.empty() && text[0] == '#') {
        if (auto c = ParseHexDigits(text.substr(1))) return Color(*c);
        // Text starting with '#' never falls through to the names, and hex digits without it are
        // treated as a name.
        return std::nullopt;
    }
    for (auto& [name, c] : kNames)
        if (EqualsIgnoreCase(text, name)) return Color(c);
    return std::nullopt;
}

// Leaves out untouched on failure, so a caller can preset a default.
bool ColorUtility::TryParseHtmlString(std::string_view text, Color& out) {
    auto c = ParseHtmlString(text);
    if (c) out = *c;
    return c.has_value();
}

// Writes no '#', so one must be put in front before ParseHtmlString can read the result back.
std::string ColorUtility::ToHtmlStringRGB(Color c) {
    const Color32 b(c);
    std::string s;
    AppendHex(s, b.r);
    AppendHex(s, b.g);
    AppendHex(s, b.b);
    return s;
}

std::string ColorUtility::ToHtmlStringRGBA(Color c) {
    std::string s = ToHtmlStringRGB(c);
    AppendHex(s, Color32(c).a);
    return s;
}

} // namespace engine

ZS_REFLECT(engine::Color) {
    type.Field("r", &engine::Color::r).Field("g", &engine::Color::g).Field("b", &engine::Color::b).Field("a", &engine::Color::a);
}

ZS_REFLECT(engine::Color32) {
    type.Field("r", &engine::Color32::r).Field("g", &engine::Color32::g).Field("b", &engine::Color32::b).Field("a", &engine::Color32::a);
}
