/*
 * Turns colours into text and back. The parsers share one failure rule: log the offending text and
 * return the clear colour, so callers get a usable value and no exception.
 */
#include "foundation/helpers/ColorStructExtentions.h"

#include "engine/core/Debug.h"

#include <charconv>
#include <vector>

std::string ColorStructExtentions::Serialize(engine::Color colour) { return "#" + engine::ColorUtility::ToHtmlStringRGBA(colour); }

engine::Color ColorStructExtentions::DeserializeColor(std::string_view text) {
    if (auto c = engine::ColorUtility::ParseHtmlString(text)) return *c;
    engine::Debug::LogError("Failed to deserialize a Color from the string\"" + std::string(text) + "\"");
    return engine::Color::Clear();
}

engine::Color ColorStructExtentions::ColorFromHex(std::string_view text) {
    if (auto c = engine::ColorUtility::ParseHtmlString(text)) return *c;
    engine::Debug::LogError("Couldn't parse Color from " + std::string(text));
    return engine::Color::Clear();
}

engine::Color ColorStructExtentions::ParseColor(std::string_view text) {
    std::string stripped(text);
    // Repeats until no "RGBA(" is left. "RGBA(1.0, 0.5, 0.0, 1.0)" ends up as "1.0,0.5,0.0,1.0"
    // after the three removals.
    for (std::size_t at; (at = stripped.find("RGBA(")) != std::string::npos;) stripped.erase(at, 5);
    std::erase(stripped, ')');
    std::erase_if(stripped, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });

    std::vector<std::string_view> parts;
    std::string_view rest = stripped;
    for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
        parts.push_back(rest.substr(0, comma));
    // The piece after the last comma is added even when empty, so "1,2,3," has four parts and
    // fails on the last.
    parts.push_back(rest);

    float values[4];
    // Parts beyond the fourth are ignored.
    bool ok = parts.size() >= 4;
    for (std::size_t i = 0; ok && i < 4; ++i) {
        std::string_view part = parts[i];
        // from_chars does not accept a leading plus sign, so it is dropped first.
        if (!part.empty() && part.front() == '+') part.remove_prefix(1);
        const char* end = part.data() + part.size();
        auto [ptr, ec] = std::from_chars(part.data(), end, values[i]);
        // The whole part must be consumed; "0.5f" stops at the 'f' and is refused.
        ok = !part.empty() && ec == std::errc{} && ptr == end;
    }
    if (!ok) {
        engine::Debug::LogError("Couldn't parse Color from \"" + std::string(text) + "\": four numbers are needed.");
        return engine::Color::Clear();
    }
    return engine::Color(values[0], values[1], values[2], values[3]);
}
