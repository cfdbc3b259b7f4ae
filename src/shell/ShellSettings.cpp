#include "shell/ShellSettings.h"

#include "engine/storage/Settings.h"

namespace ShellSettings {

std::string Text(std::string_view section, std::string_view key) {
    const auto& group = engine::Settings::Value(section);
    if (!group.is_object()) return {};
    auto v = group.find(key);
    if (v == group.end() || !v->is_string()) return {};
    std::string text = v->get<std::string>();
    while (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

} // namespace ShellSettings
