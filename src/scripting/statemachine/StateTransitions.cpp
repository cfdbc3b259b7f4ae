/*
 * Links a state's transitions to their conditions. Entering and leaving begin and end the
 * conditions' waits, and ConditionsMet tests them, all through ForEachCondition and its cached
 * list. The machine asks GetNextState for the destination once a transition is met.
 */
#include "scripting/statemachine/StateTransitions.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "scripting/statemachine/ConditionBase.h"
#include "scripting/statemachine/StateMachine.h"

namespace ZestLib {

template <class F>
void StateTransitionBase::ForEachCondition(F&& f) const {
    const std::uint64_t now = engine::SceneObject::HierarchyGeneration();
    if (!conditions_ || conditionsGeneration_ != now) {
        auto made = std::make_shared<std::vector<ConditionBase*>>();
        for (auto& child : Owner()->Children()) {
            if (!child->ActiveInHierarchy()) continue;
            for (auto& c : child->Components())
                if (auto* condition = dynamic_cast<ConditionBase*>(c.get())) made->push_back(condition);
        }
        conditions_ = std::move(made);
        conditionsGeneration_ = now;
    }
    const std::shared_ptr<const std::vector<ConditionBase*>> conditions = conditions_;
    // Disabled conditions stay in the list and are tested for on each walk, so toggling one takes
    // effect without gathering anew.
    for (ConditionBase* condition : *conditions)
        if (condition->Enabled() && !f(condition)) return;
}

void StateTransitionBase::DoEntered() {
    ForEachCondition([](ConditionBase* c) {
        c->Begin();
        return true;
    });
}

void StateTransitionBase::DoExited() {
    ForEachCondition([](ConditionBase* c) {
        c->End();
        return true;
    });
}

bool StateTransitionBase::ConditionsMet() {
    bool any = false, all = true;
    ForEachCondition([&](ConditionBase* c) {
        any = true;
        all = c->IsMet();
        return all;
    });
    // all starts true, so any is what keeps a transition without enabled conditions from being
    // met. With met, unmet, met, the walk stops at the second and the result is false.
    return any && all;
}

MachineState* NextStateTransition::GetNextState() {
    StateMachine* machine = Owner()->GetComponentInParent<StateMachine>();
    // With states A, B, C and B active this gives C; with C active it gives null, so no state
    // becomes pending and the machine stays in C.
    return machine ? machine->GetNextState(machine->ActiveState()) : nullptr;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::StateTransitionBase) {
    using T = ZestLib::StateTransitionBase;
    type.Base<engine::Behaviour>()
        .Method("DoEntered", &T::DoEntered)
        .Method("DoExited", &T::DoExited)
        .Method("GetNextState", &T::GetNextState)
        .Method("ConditionsMet", &T::ConditionsMet);
}
ZS_REFLECT(ZestLib::TargetStateTransition) {
    using T = ZestLib::TargetStateTransition;
    type.Base<ZestLib::StateTransitionBase>().Field("target", &T::target).Method("SetTarget", &T::SetTarget);
}
ZS_REFLECT(ZestLib::NextStateTransition) { type.Base<ZestLib::StateTransitionBase>(); }
