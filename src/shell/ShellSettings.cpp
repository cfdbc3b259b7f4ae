/*
 * Reads strings from the build settings, giving an empty string for anything absent or of another
 * type.
 */
#include "shell/ShellSettings.h"

#include "engine/storage/Settings.h"

namespace ShellSettings {

std::string TextAsIs(std::string_view section, std::string_view key) {
    const auto& group = engine::Settings::Value(section);
    if (!group.is_object()) return {};
    auto v = group.find(key);
    if (v == group.end() || !v->is_string()) return {};
    return v->get<std::string>();
}

// "media//" becomes "media", and "/" alone becomes empty, as if absent.
std::string Text(std::string_view section, std::string_view key) {
    std::string text = TextAsIs(section, key);
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

} // namespace ShellSettings
