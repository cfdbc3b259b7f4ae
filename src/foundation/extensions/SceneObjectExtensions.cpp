#include "foundation/extensions/SceneObjectExtensions.h"

#include "foundation/helpers/Errors.h"

#include "engine/core/Debug.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/Transform.h"

#include <fmt/format.h>

namespace ZestLib {

void SceneObjectExtensions::SmartDestroy(engine::SceneObject* object) {
    if (object && object->GetWorld()) object->GetWorld()->Destroy(object);
}

void SceneObjectExtensions::SetActiveAndLog(engine::SceneObject* object, bool active) {
    engine::Debug::Log(fmt::format("Setting {0} active to {1}.", object->FullPath(), active ? "True" : "False"));
    object->SetActive(active);
}

engine::SceneObject* SceneObjectExtensions::InstantiateWithPreservedLossy(const engine::SceneObject* /*object*/,
                                                                         const engine::SceneObject* templateObject,
                                                                         engine::SceneObject* parent) {
    engine::SceneObject* copy = engine::Instantiate(templateObject, nullptr);
    if (!copy) return nullptr;
    engine::Transform* t = copy->GetTransform();
    const engine::Transform* from = templateObject->GetTransform();
    t->SetPositionAndRotation(from->Position(), from->Rotation());
    t->SetParent(parent ? parent->GetTransform() : nullptr, true);
    const float fromX = templateObject->Parent() ? templateObject->Parent()->GetTransform()->LossyScale().x : 1.0f;
    const float toX = parent ? parent->GetTransform()->LossyScale().x : 1.0f;
    t->SetLocalScale(from->LocalScale() * (fromX / toX));
    return copy;
}

std::vector<engine::SceneObject*> SceneObjectExtensions::FindChildrenWithName(const engine::SceneObject* object,
                                                                              std::string_view name) {
    std::vector<engine::SceneObject*> out;
    for (auto& child : object->Children())
        if (child->Name() == name) out.push_back(child.get());
    return out;
}

engine::SceneObject* SceneObjectUtility::GetOrAddSceneObject(engine::World& world, std::span<const std::string> names) {
    std::vector<std::string_view> valid;
    for (auto& n : names)
        if (!n.empty()) valid.emplace_back(n);
    if (valid.empty()) throw ArgumentError("At least one valid object name is required.", "objectNames");

    engine::SceneObject* current = world.FindObject(valid.front());
    if (!current) current = world.CreateObject(std::string(valid.front()));
    for (std::size_t i = 1; i < valid.size(); ++i) {
        engine::SceneObject* next = nullptr;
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
