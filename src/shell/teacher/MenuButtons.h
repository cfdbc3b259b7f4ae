// MenuButtons: the column and row buttons both grown-up menus build from templates and reuse.
#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Component;
class SceneObject;
} // namespace engine

namespace ZestLib::MenuButtons {

/// The container's child at `index`, activated, or a new copy of the template under it when it has fewer.
engine::SceneObject* ReuseOrMake(engine::SceneObject* container, int index, const engine::SceneObject* templ);
/// Appends " - " and a new GUID, as every made or reused button is named.
void MarkName(engine::SceneObject* button);
/// The text of the child at `path`; nothing when it has no text.
void SetText(engine::SceneObject* button, std::string_view path, std::string text);
/// The vector picture at `path` shows the resource `name`, or nothing for an empty or missing name.
void ShowPicture(engine::SceneObject* button, std::string_view path, const std::string& name);
/// The button's click listeners become the one given (owned by `owner`).
void ReplaceClick(engine::SceneObject* button, const engine::Object* owner, std::function<void()> onClick);
/// Deactivates the container's children from `from` on.
void DeactivateFrom(engine::SceneObject* container, int from);

} // namespace ZestLib::MenuButtons
