/*
 * Holds the parts of manager creation that need no template. ManagerBehaviour<T>::Instance asks
 * for the two-level holder path only when its search finds no manager, and marks the path each
 * time it finds or makes one.
 */
#include "foundation/managers/ManagerBehaviour.h"

#include "foundation/extensions/SceneObjectExtensions.h"
#include "foundation/extensions/StringExtensions.h"
#include "foundation/managers/DestroyedWhenEmpty.h"

#include <array>

namespace ZestLib {

std::string SpacedTypeName(std::string_view fullName) {
    return StringExtensions::AddSpacing(fullName);
}

namespace detail {

engine::SceneObject* GetOrAddManagerHolder(engine::World& world, const std::string& childName) {
    const std::array<std::string, 2> path{std::string(kManagerRootName), childName};
    return SceneObjectUtility::GetOrAddSceneObject(world, path);
}

void MarkHolderPath(engine::SceneObject* object) {
    // Ends past the root, whose parent is null. Ancestors shared by several managers keep a single
    // marker, since an existing one is reused.
    for (engine::SceneObject* o = object; o; o = o->Parent()) {
        auto* marker = SceneObjectExtensions::GetOrAddComponent<DestroyedWhenEmpty>(o);
        if (marker) marker->SetHiddenInInspector(true);
    }
}

} // namespace detail
} // namespace ZestLib
