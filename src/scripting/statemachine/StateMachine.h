// The scene state machine: states on its child objects, transitions under the states, an optional any-state.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZestLib {

class IStateAware;

namespace detail {
/// The state-aware components under one object, gathered again only when a hierarchy changed. A walk
/// holds its own reference, so a callback that makes the list anew does not pull it from under the walk.
class StateAwareList {
public:
    /// DoEntered or DoExited on every state-aware component under `root`, skipping components being destroyed.
    void Notify(engine::SceneObject* root, bool entered);

private:
    struct Entry {
        IStateAware* aware;
        engine::Component* component;
    };
    std::shared_ptr<const std::vector<Entry>> entries_;
    std::uint64_t generation_ = 0;
    engine::ObjectId root_;
};
} // namespace detail

class AnyState;
class MachineState;
class StateTransitionBase;

/// Once per frame (unless paused) the active state's first met transition, else the any-state's, names the
/// next state. A change leaves the any-state and the old state, raises StateChanging, enters the any-state
/// and the new state, then raises onStateChanged; a GoTo made meanwhile is taken at the next check.
class StateMachine : public engine::Behaviour {
public:
    /// The pending state, taken at the next check; scene data may set the state to start in.
    engine::Ref<MachineState> newState;
    engine::SceneEvent<> onStateChanged;
    engine::SceneEvent<> onStarting;
    bool logStateChanges = false;
    bool autoStart = false;
    /// (old, new) during a change: after ActiveState is set, before the new state is entered.
    engine::Event<MachineState*, MachineState*> StateChanging;

    MachineState* ActiveState() const { return activeState_.Get(); }
    /// Direct: no exit, entry or event.
    void SetActiveState(MachineState* state) { activeState_.Reset(state); }
    /// The active state's object name; empty when there is none.
    std::string ActiveStateName() const;
    /// Looks the name (or a path of child names) up under the machine and sets ActiveState directly.
    void SetActiveStateName(const std::string& name);
    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    /// The states on the active immediate children, in sibling order; made afresh on every call.
    std::vector<MachineState*> GetStates() const;
    /// The state after `state`; the first when `state` is none or not a state; none after the last.
    MachineState* GetNextState(MachineState* state) const;
    bool InState(const MachineState* state) const { return state == ActiveState(); }
    /// No states, or resting in the last state or a final one; false with states but no active state.
    bool IsFinished() const;
    AnyState* GetAnyState() const { return anyState_.Get(); }
    int ExpectedActiveChildrenCount() const;

    /// Makes `state` pending (none cancels a pending change).
    void GoTo(MachineState* state);
    /// Makes `state` pending and checks at once, also while paused.
    void GoToImmediately(MachineState* state);
    /// Leaves the active state without exiting it; the origin state (else the first) becomes pending.
    void Restart();
    /// The per-frame decision: take a met transition, then change state when one is pending.
    void Check();

protected:
    void Start() override;
    void Update() override;

private:
    void LogLine(const std::string& text) const;
    std::string Prefix() const;
    MachineState* FirstState() const;

    engine::Ref<MachineState> activeState_;
    engine::Ref<MachineState> originState_;
    engine::Ref<AnyState> anyState_;
    bool paused_ = false;
};

class MachineState : public engine::Behaviour {
public:
    engine::SceneEvent<> onEntered;
    engine::SceneEvent<> onExited;
    /// While active, the machine counts as finished.
    bool isFinalState = false;

    bool IsActive() const;
    StateMachine* Machine() const { return machine_.Get(); }
    /// Every state-aware component under the state's object (the object first), then onEntered.
    void DoEntered();
    void DoExited();
    /// The first transition whose conditions are all met; none without a transition list.
    StateTransitionBase* MetTransition() const;
    const std::vector<engine::Ref<StateTransitionBase>>& Transitions() const { return transitions_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Notify(bool entered);

    detail::StateAwareList aware_;
    engine::Ref<StateMachine> machine_;
    std::vector<engine::Ref<StateTransitionBase>> transitions_;
    bool hasTransitions_ = false;
};

/// Transitions that apply from every state; left and entered around every change of state.
class AnyState : public engine::Behaviour {
public:
    void DoEntered();
    void DoExited();
    StateTransitionBase* MetTransition() const;

protected:
    void Start() override;

private:
    std::vector<engine::Ref<StateTransitionBase>> transitions_;
    detail::StateAwareList aware_;
    bool started_ = false;
};

namespace detail {
/// The first transition of the list whose conditions are all met.
StateTransitionBase* FirstMet(const std::vector<engine::Ref<StateTransitionBase>>& transitions);
} // namespace detail

} // namespace ZestLib
