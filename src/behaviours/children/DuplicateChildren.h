// DuplicateChildren: copies each active child of an object once, the copies after all existing children.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"

#include <vector>

class DuplicateChildren : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> parentObject;

    /// CreateChildrenList, then DuplicateChildrenList.
    void Duplicate();
    /// Notes the active direct children of parentObject, in sibling order.
    void CreateChildrenList();
    /// A copy of each noted child under parentObject with the same local pose.
    void DuplicateChildrenList();

private:
    std::vector<engine::Ref<engine::Transform>> _childrenList;
};
