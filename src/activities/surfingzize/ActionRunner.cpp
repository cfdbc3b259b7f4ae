/*
 * Gathers the state actions on its own object at Awake and enters them in order on request.
 */
#include "activities/surfingzize/ActionRunner.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace SurfinVuvir {

void ActionRunner::Awake() {
    // Clearing first keeps a repeated Awake or a preset list from running actions twice.
    actions.clear();
    for (auto* action : Owner()->GetComponents<ZestLib::StateAction>()) actions.emplace_back(action);
}

void ActionRunner::RunSelfActions() {
    for (auto& action : actions)
        if (action) action->DoEntered();
}

} // namespace SurfinVuvir

ZS_REFLECT(SurfinVuvir::ActionRunner) {
    using T = SurfinVuvir::ActionRunner;
    type.Base<engine::Behaviour>().Field("actions", &T::actions).Method("RunSelfActions", &T::RunSelfActions);
}
