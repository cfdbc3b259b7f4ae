// Helpers on scene objects and components: safe destruction, logged activation, get-or-add, named paths.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PolygonCollider2D;
}

namespace ZestLib {

struct SceneObjectExtensions {
    /// Destroyed at the end of the frame (the engine defers every destruction while the app runs).
    static void SmartDestroy(engine::SceneObject* object);
    /// Logs "Setting {path} active to True|False." and switches the object on or off.
    static void SetActiveAndLog(engine::SceneObject* object, bool active);

    /// The object's first T, else a new one; null when the engine refuses to add it.
    template <class T>
    static T* GetOrAddComponent(engine::SceneObject* object) {
        if (auto* existing = object->GetComponent<T>()) return existing;
        return object->AddComponent<T>();
    }

    /// A copy of `templateObject` under `parent` at the template's world pose, its local scale set so that
    /// it keeps the template's apparent size (the x world scales of the two parents compared). The first
    /// argument is not used.
    static engine::SceneObject* InstantiateWithPreservedLossy(const engine::SceneObject* object,
                                                             const engine::SceneObject* templateObject,
                                                             engine::SceneObject* parent);

    /// The immediate children whose name equals `name` exactly, in sibling order.
    static std::vector<engine::SceneObject*> FindChildrenWithName(const engine::SceneObject* object, std::string_view name);

    /// The T components of the direct children, children in sibling order and each child's in component
    /// order; inactive children only when asked.
    template <class T>
    static std::vector<T*> GetComponentsInImmediateChildren(const engine::SceneObject* go, bool includeInactive = false) {
        return go->GetComponentsInImmediateChildren<T>(includeInactive);
    }
};

struct SceneObjectUtility {
    /// The object at the end of the path of names: the first name is the first active object of that
    /// name anywhere (else a new root), each further name a child of the one before (made when missing).
    /// Empty names are skipped; with none left this fails with ArgumentError.
    static engine::SceneObject* GetOrAddSceneObject(engine::World& world, std::span<const std::string> names);
    /// The same in the current world.
    static engine::SceneObject* GetOrAddSceneObject(std::span<const std::string> names);
};

struct BehaviourExtensions {
    static void SmartDestroy(engine::Component* component);

    /// The object's polygon collider; a new one gets no fitted shape when the object shows no sprite.
    /// (Defined with the collider helpers.)
    static engine::PolygonCollider2D* GetOrAddPolygonCollider2D(const engine::Component& component);
    /// Destroys the object's polygon collider at once, when it has one.
    static void DestroyPolygonCollider2D(const engine::Component& component);

    /// Every component on an active object in the loaded scenes that implements T.
    template <class T>
    static std::vector<T*> FindInterfacesOfType(const engine::World& world) {
        std::vector<T*> out;
        for (auto& scene : world.Scenes())
            for (auto& root : scene->Roots()) root->GetComponentsInChildren(out, false);
        return out;
    }
    template <class T>
    static std::vector<T*> FindInterfacesOfType(const engine::Component* component) {
        return FindInterfacesOfType<T>(*component->GetWorld());
    }
};

} // namespace ZestLib
