// ActionRunner: runs the entry of the state actions on its own object when the scene asks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "scripting/statemachine/StateAction.h"

#include <vector>

namespace SurfinVuvir {

class ActionRunner : public engine::Behaviour {
public:
    /// Taken from its own object when it is created.
    std::vector<engine::Ref<ZestLib::StateAction>> actions;

    /// DoEntered of each action, in order.
    void RunSelfActions();
    void Awake() override;
};

} // namespace SurfinVuvir
