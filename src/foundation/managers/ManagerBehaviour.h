// ManagerBehaviour<T>: the base of every manager, reached through T::Instance() and made on first use.
#pragma once

#include "foundation/helpers/TypeUtility.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <string>
#include <string_view>

namespace ZestLib {

/// The root object created managers live under.
inline constexpr std::string_view kManagerRootName = "Manager";

namespace detail {
/// "Manager" (the first active object of that name, else a new root), then its direct child `childName`.
engine::SceneObject* GetOrAddManagerHolder(engine::World& world, const std::string& childName);
/// Every object from `object` up to its scene root gets a hidden DestroyedWhenEmpty.
void MarkHolderPath(engine::SceneObject* object);
} // namespace detail

/// A manager lives as long as the scene object that holds it; after a scene change the cached instance
/// reads empty and the next Instance() finds or makes a fresh one. T derives from ManagerBehaviour<T>.
template <class T>
class ManagerBehaviour : public engine::Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    static constexpr std::string_view ManagerName = kManagerRootName;

    /// The cached instance while it lives (no search then); else the first T on an active object of the
    /// loaded scenes; else a new T on "Manager/<full type name spaced>", awake before this returns. Each
    /// time the instance is found or made, its object and all ancestors carry a hidden DestroyedWhenEmpty.
    /// Null only without a world.
    static T* Instance() {
        if (T* cached = instance_.Get()) return cached;
        engine::World* world = engine::World::Current();
        if (!world) return nullptr;
        T* found = world->FindObjectOfType<T>(false);
        if (!found) {
            engine::SceneObject* holder = detail::GetOrAddManagerHolder(*world, HolderName());
            found = holder->GetComponent<T>(); // an inactive holder from before keeps its manager
            if (!found) found = holder->AddComponent<T>();
        }
        instance_.Reset(found);
        if (found) detail::MarkHolderPath(found->Owner());
        return found;
    }

    /// The name of the object a created T lives on: its full type name with spaces before inner words.
    static std::string HolderName();

private:
    static inline engine::Ref<T> instance_;
};

std::string SpacedTypeName(std::string_view fullName);

template <class T>
std::string ManagerBehaviour<T>::HolderName() {
    return SpacedTypeName(TypeUtility::FullName<T>());
}

} // namespace ZestLib
