// FindValueInChildren: finds the object below it whose value saves to the same JSON as a given value.
#pragma once

#include "engine/core/Object.h"
#include "foundation/values/ValueBase.h"
#include "scripting/statemachine/StateAction.h"

namespace SurfinVuvir {

class FindValueInChildren : public ZestLib::StateAction {
public:
    engine::Ref<ZestLib::ValueBase> targetValue;
    /// Unchanged when nothing matches.
    engine::Ref<engine::SceneObject> foundTarget;

    /// The first active value under the action (its own object included) holding a value equal to
    /// targetValue's, compared by their saved JSON text.
    void DoEntered() override;
};

} // namespace SurfinVuvir
