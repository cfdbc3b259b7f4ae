// ActivateSceneObject: shows or hides an object while its state is entered, and back on leaving if asked.
#pragma once

#include "engine/core/Object.h"
#include "scripting/statemachine/StateAction.h"

namespace SurfinVuvir {

class ActivateSceneObject : public ZestLib::StateAction {
public:
    /// None: the action's own object.
    engine::Ref<engine::SceneObject> target;
    bool active = false;
    /// Every descendant too.
    bool recursive = false;
    /// On leaving, the object changed last is set to the opposite of `active`.
    bool resetOnExit = false;
    engine::Ref<engine::SceneObject> activatedObject;

    void DoEntered() override;
    void DoExited() override;
};

} // namespace SurfinVuvir
