// Where scene and template texts come from: one swappable reader each, by name, under the content root.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::scene {

using TextReader = std::function<std::optional<std::string>(std::string_view name)>;

/// Default: "content" next to the executable when it exists, else "content" in the working folder.
const std::filesystem::path& ContentRoot();
void SetContentRoot(std::filesystem::path root);

/// A resource name: not empty, relative, no "..", no backslash, no NUL.
bool IsSafeName(std::string_view name);

/// Default readers: <content root>/Scenes/<name>.json and <content root>/Resources/<name>.json.
/// Unsafe names read as nothing (and are logged).
std::optional<std::string> ReadSceneText(std::string_view name);
std::optional<std::string> ReadTemplateText(std::string_view name);
/// Replace the readers (the resource system plugs in here); an empty function restores the default.
void SetSceneReader(TextReader reader);
void SetTemplateReader(TextReader reader);

} // namespace engine::scene
