// Transitions of a machine state: a target state chosen in the scene, or the state that follows.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "scripting/statemachine/IStateAware.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ZestLib {

class ConditionBase;
class MachineState;

/// Begins its conditions' waits when its state is entered and ends them when it is left.
class StateTransitionBase : public engine::Behaviour, public IStateAware {
public:
    void DoEntered() override;
    void DoExited() override;
    virtual MachineState* GetNextState() = 0;
    /// At least one enabled condition on the immediate children, and every one met (stops at the first
    /// that is not, so later ones are not tested in that frame).
    bool ConditionsMet();

private:
    /// Calls f on each enabled condition on the immediate children, in order, until f returns false.
    template <class F>
    void ForEachCondition(F&& f) const;

    // The conditions on the active immediate children, gathered again only when a hierarchy changed; a
    // walk holds its own reference, so a callback that makes the list anew does not pull it from under it.
    mutable std::shared_ptr<const std::vector<ConditionBase*>> conditions_;
    mutable std::uint64_t conditionsGeneration_ = 0;
};

class TargetStateTransition : public StateTransitionBase {
public:
    engine::Ref<MachineState> target;

    MachineState* GetNextState() override { return target.Get(); }
    void SetTarget(MachineState* newTarget) { target.Reset(newTarget); }
};

/// To the state after the active state of the nearest machine.
class NextStateTransition : public StateTransitionBase {
public:
    MachineState* GetNextState() override;
};

} // namespace ZestLib
