// CreateObject: copies a template object at a spawn point when its state is entered.
#pragma once

#include "engine/core/Object.h"
#include "engine/transform/Transform.h"
#include "scripting/statemachine/StateAction.h"

namespace SurfinVuvir {

class CreateObject : public ZestLib::StateAction {
public:
    engine::Ref<engine::SceneObject> objectTemplate;
    engine::Ref<engine::Transform> parent;
    /// Its position and rotation, and its local scale, are given to the copy.
    engine::Ref<engine::Transform> spawnTransform;
    bool activateOnSpawn = true;
    /// The last copy.
    engine::Ref<engine::SceneObject> storeObject;

    void DoEntered() override;
};

} // namespace SurfinVuvir
