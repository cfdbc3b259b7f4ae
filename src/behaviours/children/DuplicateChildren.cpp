/*
 * The work is split into noting the children and copying the noted ones, and each step can be
 * called alone. Noting finishes before any copy is made, so the copies are not themselves copied
 * in the same pass. The list is kept afterwards, so repeating only the second step copies the same
 * children again.
 */
#include "behaviours/children/DuplicateChildren.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"

void DuplicateChildren::Duplicate() {
    CreateChildrenList();
    DuplicateChildrenList();
}

void DuplicateChildren::CreateChildrenList() {
    // Cleared before the parent is checked, so a missing parent leaves an empty list, not an old
    // one.
    _childrenList.clear();
    engine::SceneObject* parent = parentObject.Get();
    if (!parent) return;
    for (auto& child : parent->Children())
        if (child->ActiveSelf()) _childrenList.emplace_back(child->GetTransform());
}

// Noted children that have since been destroyed resolve to null and are passed over.
void DuplicateChildren::DuplicateChildrenList() {
    engine::SceneObject* parent = parentObject.Get();
    if (!parent) return;
    // Instantiate keeps the original's local pose under the new parent, which is the same one.
    for (auto& child : _childrenList)
        if (engine::Transform* t = child.Get()) engine::Instantiate(t->Owner(), parent);
}

ZS_REFLECT(DuplicateChildren) {
    using T = DuplicateChildren;
    type.Base<engine::Behaviour>()
        .Field("parentObject", &T::parentObject)
        .Method("Duplicate", &T::Duplicate)
        .Method("CreateChildrenList", &T::CreateChildrenList)
        .Method("DuplicateChildrenList", &T::DuplicateChildrenList);
}
