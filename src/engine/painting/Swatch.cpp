/*
 * Reads a colour palette from a JSON resource and finds colours by exact name. Replace swaps the
 * shared pointer only after Load has succeeded, and whoever still holds the old swatch keeps it
 * alive.
 */
#include "engine/painting/Swatch.h"

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

namespace engine {

std::optional<Color> Swatch::Find(std::string_view colorName) const {
    // Searches in file order, so the first of two entries with the same name wins.
    for (const auto& [n, c] : colors)
        if (n == colorName) return c;
    return std::nullopt;
}

std::shared_ptr<Swatch> Swatch::Load(std::string_view resourceName) {
    const auto json = Resources::LoadJson(resourceName);
    // An empty colour array passes and yields a swatch without colours, not null.
    if (!json || !json->is_object() || !json->contains("Colors") || !(*json)["Colors"].is_array()) return nullptr;
    auto swatch = std::make_shared<Swatch>();
    swatch->name = std::string(resourceName);
    for (const auto& entry : (*json)["Colors"]) {
        // An entry that is not an object becomes two empty strings and is skipped below by the
        // missing name.
        const auto name = entry.is_object() ? entry.value("Name", std::string()) : std::string();
        const auto text = entry.is_object() ? entry.value("Color", std::string()) : std::string();
        const auto color = ColorUtility::ParseHtmlString(text);
        if (name.empty() || !color) {
            Debug::LogWarning("Swatch " + swatch->name + ": an entry without a name or a colour is skipped");
            continue;
        }
        swatch->colors.emplace_back(name, *color);
    }
    return swatch;
}

bool CurrentSwatch::Replace(std::string_view resourceName) {
    auto swatch = Swatch::Load(resourceName);
    if (!swatch) return false;
    swatch_ = std::move(swatch);
    return true;
}

} // namespace engine
