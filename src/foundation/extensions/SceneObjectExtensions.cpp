/*
 * Destroys, switches and looks up scene objects through the world they belong to. Both
 * SmartDestroy forms do nothing for null or for something outside a world, while the other helpers
 * need a valid object. GetOrAddSceneObject walks a path of names downwards, reusing what it finds
 * and creating the rest, so repeating a call normally leads to the same object.
 */
#include "foundation/extensions/SceneObjectExtensions.h"

#include "foundation/helpers/Errors.h"

#include "engine/core/Debug.h"

#include <fmt/format.h>

namespace ZestLib {

void SceneObjectExtensions::SmartDestroy(engine::SceneObject* object) {
    if (object && object->GetWorld()) object->GetWorld()->Destroy(object);
}

void SceneObjectExtensions::SetActiveAndLog(engine::SceneObject* object, bool active) {
    engine::Debug::Log(fmt::format("Setting {0} active to {1}.", object->FullPath(), active ? "True" : "False"));
    object->SetActive(active);
}

std::vector<engine::SceneObject*> SceneObjectExtensions::FindChildrenWithName(const engine::SceneObject* object,
                                                                              std::string_view name) {
    std::vector<engine::SceneObject*> out;
    for (auto& child : object->Children())
        if (child->Name() == name) out.push_back(child.get());
    return out;
}

engine::SceneObject* SceneObjectUtility::GetOrAddSceneObject(engine::World& world, std::span<const std::string> names) {
    // These views point into the caller's strings, which must stay alive during the call. The
    // names {"A", "", "B"} leave the path A, B.
    std::vector<std::string_view> valid;
    for (auto& n : names)
        if (!n.empty()) valid.emplace_back(n);
    // Checked before the world is touched, so a failed call creates nothing.
    if (valid.empty()) throw ArgumentError("At least one valid object name is required.", "objectNames");

    engine::SceneObject* current = world.FindObject(valid.front());
    if (!current) current = world.CreateObject(std::string(valid.front()));
    for (std::size_t i = 1; i < valid.size(); ++i) {
        engine::SceneObject* next = nullptr;
        // Unlike the search for the first name, this one also accepts inactive children; among
        // children of the same name the first wins.
        for (auto& child : current->Children())
            if (child->Name() == valid[i]) {
                next = child.get();
                break;
            }
        current = next ? next : world.CreateObject(std::string(valid[i]), current);
    }
    return current;
}

engine::SceneObject* SceneObjectUtility::GetOrAddSceneObject(std::span<const std::string> names) {
    auto* world = engine::World::Current();
    if (!world) throw ArgumentError("There is no world to find or make the objects in.", "objectNames");
    return GetOrAddSceneObject(*world, names);
}

void BehaviourExtensions::SmartDestroy(engine::Component* component) {
    if (component && component->GetWorld()) component->GetWorld()->Destroy(component);
}

} // namespace ZestLib
