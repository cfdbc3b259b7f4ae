#include "foundation/helpers/ColorStructExtentions.h"

#include "foundation/helpers/Unicode.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr std::pair<std::string_view, engine::Color> kHtmlNames[] = {
    {"red", {1, 0, 0}},          {"cyan", {0, 1, 1}},        {"aqua", {0, 1, 1}},
    {"blue", {0, 0, 1}},         {"darkblue", {0, 0, 0.545098f}}, {"lightblue", {0.678431f, 0.847059f, 0.901961f}},
    {"purple", {0.501961f, 0, 0.501961f}}, {"yellow", {1, 1, 0}}, {"lime", {0, 1, 0}},
    {"fuchsia", {1, 0, 1}},      {"magenta", {1, 0, 1}},     {"white", {1, 1, 1}},
    {"silver", {0.752941f, 0.752941f, 0.752941f}}, {"grey", {0.501961f, 0.501961f, 0.501961f}},
    {"gray", {0.501961f, 0.501961f, 0.501961f}}, {"black", {0, 0, 0}}, {"orange", {1, 0.647059f, 0}},
    {"brown", {0.647059f, 0.164706f, 0.164706f}}, {"maroon", {0.501961f, 0, 0}}, {"green", {0, 0.501961f, 0}},
    {"olive", {0.501961f, 0.501961f, 0}}, {"navy", {0, 0, 0.501961f}}, {"teal", {0, 0.501961f, 0.501961f}},
};

std::uint8_t ToByte(float channel) {
    // Round half to even, as the stored records have always been written.
    const float scaled = std::nearbyint(channel * 255.0f);
    return static_cast<std::uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

} // namespace

std::string ColorStructExtentions::Serialize(engine::Color colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (float channel : {colour.r, colour.g, colour.b, colour.a}) {
        const auto byte = ToByte(channel);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
    return out;
}

std::optional<engine::Color> ColorStructExtentions::TryParseHtmlColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        if (!std::all_of(hex.begin(), hex.end(), [](char c) { return ZestLib::Internal::HexDigitValue(c) >= 0; })) return std::nullopt;
        const bool shortForm = hex.size() <= 4;
        const std::size_t channels = shortForm ? hex.size() : hex.size() / 2;
        float values[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < channels; ++i) {
            const int v = shortForm ? ZestLib::Internal::HexDigitValue(hex[i]) * 17 : ZestLib::Internal::HexDigitValue(hex[2 * i]) * 16 + ZestLib::Internal::HexDigitValue(hex[2 * i + 1]);
            values[i] = static_cast<float>(v) / 255.0f;
        }
        return engine::Color(values[0], values[1], values[2], values[3]);
    }
    const std::string name = ZestLib::Internal::ToLower(text);
    for (const auto& [key, colour] : kHtmlNames)
        if (key == name) return colour;
    return std::nullopt;
}

engine::Color ColorStructExtentions::DeserializeColor(std::string_view text) {
    if (auto c = TryParseHtmlColor(text)) return *c;
    engine::Debug::LogError("Failed to deserialize a Color from the string\"" + std::string(text) + "\"");
    return engine::Color::Clear();
}

engine::Color ColorStructExtentions::ColorFromHex(std::string_view text) {
    if (auto c = TryParseHtmlColor(text)) return *c;
    engine::Debug::LogError("Couldn't parse Color from " + std::string(text));
    return engine::Color::Clear();
}

engine::Color ColorStructExtentions::ParseColor(std::string_view text) {
    std::string stripped(text);
    for (std::size_t at; (at = stripped.find("RGBA(")) != std::string::npos;) stripped.erase(at, 5);
    std::erase(stripped, ')');
    std::erase_if(stripped, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });

    std::vector<std::string_view> parts;
    std::string_view rest = stripped;
    for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
        parts.push_back(rest.substr(0, comma));
    parts.push_back(rest);

    float values[4];
    bool ok = parts.size() >= 4;
    for (std::size_t i = 0; ok && i < 4; ++i) {
        std::string_view part = parts[i];
        if (!part.empty() && part.front() == '+') part.remove_prefix(1);
        const char* end = part.data() + part.size();
        auto [ptr, ec] = std::from_chars(part.data(), end, values[i]);
        ok = !part.empty() && ec == std::errc{} && ptr == end;
    }
    if (!ok) {
        engine::Debug::LogError("Couldn't parse Color from \"" + std::string(text) + "\": four numbers are needed.");
        return engine::Color::Clear();
    }
    return engine::Color(values[0], values[1], values[2], values[3]);
}
