// RefreshBinding and RefreshTargetBindings: refresh bindings when their state is entered.
#pragma once

#include "engine/core/Object.h"
#include "scripting/bindings/Binding.h"
#include "scripting/statemachine/StateAction.h"

#include <vector>

namespace SurfinVuvir {

class RefreshBinding : public ZestLib::StateAction {
public:
    engine::Ref<ZestLib::Binding> binding;
    void DoEntered() override;
};

class RefreshTargetBindings : public ZestLib::StateAction {
public:
    engine::Ref<engine::SceneObject> target;
    /// The bindings on the target, taken when the action is created.
    std::vector<engine::Ref<ZestLib::Binding>> bindings;

    void Awake() override;
    void DoEntered() override;
};

} // namespace SurfinVuvir
