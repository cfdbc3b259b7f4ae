/*
 * Turns the state changes of a machine into enter and exit events for a group of states. Awake
 * subscribes to StateChanging, each change tests both its ends with In, and OnDestroy
 * unsubscribes.
 */
#include "scripting/statemachine/SuperState.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "scripting/statemachine/StateMachine.h"

namespace ZestLib {

bool SuperState::In(const MachineState* state) const {
    if (!state) return false;
    for (const auto& s : subStates)
        if (s.Get() == state) return true;
    return false;
}

bool SuperState::ActiveIn() const {
    // Looked up afresh instead of through machine_, so this also answers before Awake has run.
    const StateMachine* m = Owner()->GetComponentInParent<StateMachine>();
    return m && In(m->ActiveState());
}

void SuperState::Awake() {
    machine_.Reset(Owner()->GetComponentInParent<StateMachine>());
    if (StateMachine* m = machine_.Get())
        connection_ = m->StateChanging.Add(this, [this](MachineState* from, MachineState* to) { OnStateChanging(from, to); });
}

void SuperState::OnDestroy() {
    if (StateMachine* m = machine_.Get()) m->StateChanging.Remove(connection_);
    connection_ = {};
}

void SuperState::OnStateChanging(MachineState* from, MachineState* to) {
    // With subStates {Walk, Run}, Walk to Run raises nothing and Walk to Jump raises onExited; a
    // null end counts as outside.
    const bool wasIn = In(from), isIn = In(to);
    if (wasIn && !isIn) onExited.Invoke();
    if (isIn && !wasIn) onEntered.Invoke();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::SuperState) {
    using S = ZestLib::SuperState;
    type.Base<engine::Behaviour>()
        .Field("onEntered", &S::onEntered)
        .Field("onExited", &S::onExited)
        .Field("subStates", &S::subStates)
        .Property("ActiveIn", &S::ActiveIn)
        .Method("In", &S::In);
}
