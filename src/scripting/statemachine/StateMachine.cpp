/*
 * Drives a machine whose states are components on its child objects. While not paused, Update
 * calls Check, which asks the active state and then the any-state for a met transition, makes its
 * next state pending and carries out the change. GoTo and Restart leave a pending state for that
 * same path, while GoToImmediately runs it at once. Entering or leaving a state goes through
 * StateAwareList to the state-aware components below, transitions among them, which begin and end
 * their conditions' waits. Start finds the any-state and records the origin that Restart returns
 * to.
 */
#include "scripting/statemachine/StateMachine.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "scripting/statemachine/ComponentNames.h"
#include "scripting/statemachine/IStateAware.h"
#include "scripting/statemachine/StateTransitions.h"

#include <exception>

namespace ZestLib {

namespace {

std::string StateName(const MachineState* state) { return state ? state->Owner()->Name() : std::string("<null>"); }

// A component counts as gone when it or any object above it is being destroyed, so the walk goes
// up to the root.
bool IsGone(const engine::Component* component) {
    if (component->IsDestroying()) return true;
    for (const engine::SceneObject* o = component->Owner(); o; o = o->Parent())
        if (o->IsDestroying()) return true;
    return false;
}

// Calls f for each state in sibling order until it returns true; no list is made.
template <class F>
void ForEachState(const engine::SceneObject* machineObject, F&& f) {
    for (auto& child : machineObject->Children()) {
        // An inactive child's states are left out, but a state's own enabled flag is not looked
        // at. A child holding two states yields both.
        if (!child->ActiveInHierarchy()) continue;
        for (auto& c : child->Components())
            if (auto* state = dynamic_cast<MachineState*>(c.get()))
                if (f(state)) return;
    }
}

} // namespace

namespace detail {

// List order is priority: when several transitions are met the earliest wins. References that no
// longer resolve are passed over.
StateTransitionBase* FirstMet(const std::vector<engine::Ref<StateTransitionBase>>& transitions) {
    for (const auto& ref : transitions)
        if (StateTransitionBase* t = ref.Get(); t && t->ConditionsMet()) return t;
    return nullptr;
}

void StateAwareList::Notify(engine::SceneObject* root, bool entered) {
    const std::uint64_t now = engine::SceneObject::HierarchyGeneration();
    // The root's id is part of the key, so the same list asked about another object is gathered
    // again even if the hierarchy has not changed.
    if (!entries_ || generation_ != now || root_ != root->Id()) {
        auto made = std::make_shared<std::vector<Entry>>();
        for (IStateAware* a : root->GetComponentsInChildren<IStateAware>()) made->push_back({a, dynamic_cast<engine::Component*>(a)});
        entries_ = std::move(made);
        generation_ = now;
        root_ = root->Id();
    }
    const std::shared_ptr<const std::vector<Entry>> entries = entries_;
    for (const Entry& e : *entries) {
        // Tested just before each call, not once for the whole list, because an earlier callback
        // may have begun destroying a later component.
        if (e.component && IsGone(e.component)) continue;
        if (entered)
            e.aware->DoEntered();
        else
            e.aware->DoExited();
    }
}

} // namespace detail

// ---- StateMachine

std::string StateMachine::ActiveStateName() const {
    if (const MachineState* s = ActiveState()) return s->Owner()->Name();
    return {};
}

void StateMachine::SetActiveStateName(const std::string& name) {
    MachineState* found = nullptr;
    if (!name.empty())
        if (engine::SceneObject* o = Owner()->Find(name)) found = o->GetComponent<MachineState>();
    // An empty name, or an object without a state, leaves found null and so clears the active
    // state.
    activeState_.Reset(found);
}

std::vector<MachineState*> StateMachine::GetStates() const {
    std::vector<MachineState*> states;
    ForEachState(Owner(), [&](MachineState* s) {
        states.push_back(s);
        return false;
    });
    return states;
}

MachineState* StateMachine::FirstState() const {
    MachineState* first = nullptr;
    ForEachState(Owner(), [&](MachineState* s) {
        first = s;
        return true;
    });
    return first;
}

MachineState* StateMachine::GetNextState(MachineState* state) const {
    MachineState* first = nullptr;
    MachineState* next = nullptr;
    bool found = false, done = false;
    // With states A, B, C: given A, found is set at A and the walk stops at B. Given C, found is
    // set but nothing follows, so the result is null. Given null, found stays false and the result
    // is A.
    ForEachState(Owner(), [&](MachineState* s) {
        if (!first) first = s;
        if (found) {
            next = s;
            done = true;
            return true;
        }
        if (state && s == state) found = true;
        return false;
    });
    if (done) return next;
    return found ? nullptr : first;
}

bool StateMachine::IsFinished() const {
    MachineState* last = nullptr;
    ForEachState(Owner(), [&](MachineState* s) {
        last = s;
        return false;
    });
    if (!last) return true;
    const MachineState* active = ActiveState();
    if (!active) return false;
    return active == last || active->isFinalState;
}

int StateMachine::ExpectedActiveChildrenCount() const {
    int count = 0;
    ForEachState(Owner(), [&](MachineState*) {
        ++count;
        return false;
    });
    // The any-state is not among the walked states, so it adds one; before Start has looked it up
    // it is not counted.
    return count + (anyState_ ? 1 : 0);
}

std::string StateMachine::Prefix() const { return "Machine '" + TransformExtensions::GetFullPath(Owner()) + "'"; }

void StateMachine::LogLine(const std::string& text) const { engine::Debug::Log(text); }

void StateMachine::GoTo(MachineState* state) {
    if (logStateChanges) LogLine(Prefix() + " - manually setting new state to " + StateName(state));
    newState.Reset(state);
}

void StateMachine::GoToImmediately(MachineState* state) {
    if (logStateChanges) LogLine(Prefix() + " - immediately setting new state to " + StateName(state));
    newState.Reset(state);
    Check();
}

void StateMachine::Restart() {
    // With no active state left, the next Check has no old state to exit.
    activeState_.Reset();
    // Before the start the origin is not taken yet: the scene's pending state is it (a block woken by its
    // call is restarted before its machine starts).
    MachineState* origin = HasStarted() ? originState_.Get() : newState.Get();
    MachineState* target = origin ? origin : FirstState();
    newState.Reset(target);
    if (logStateChanges)
        LogLine("Machine '" + TransformExtensions::GetFullPath(Owner()) + "' restarting to state: " + ComponentNames::DisplayText(target));
}

void StateMachine::Start() {
    anyState_.Reset(Owner()->GetComponentInChildren<AnyState>());
    // Raised before newState is read, so a listener can still choose the starting state with GoTo.
    EventExtensions::SafeInvoke(onStarting);
    if (!newState && autoStart) {
        if (MachineState* first = FirstState()) {
            newState.Reset(first);
            if (logStateChanges) LogLine(Prefix() + " not in a state. Setting state to " + StateName(first));
        }
    } else {
        // Reached when a state is pending or autoStart is off. After an automatic start the origin
        // stays empty, and Restart falls back to the first state.
        originState_ = newState;
    }
}

void StateMachine::Update() {
    if (!paused_) Check();
}

void StateMachine::Check() {
    // Asking for the state that is already active is dropped here, with no exit or entry. A
    // transition met below is not filtered this way: one that targets the active state exits and
    // enters it again.
    if (newState.Get() == activeState_.Get()) newState.Reset();
    if (!newState && activeState_) {
        StateTransitionBase* met = activeState_->MetTransition();
        if (!met)
            if (AnyState* any = anyState_.Get()) met = any->MetTransition();
        if (met) {
            if (logStateChanges) LogLine(Prefix() + " - transition " + met->Owner()->Name() + " met condition(s).");
            newState.Reset(met->GetNextState());
        }
    }
    if (!newState) return;

    if (AnyState* any = anyState_.Get()) any->DoExited();
    if (MachineState* old = activeState_.Get()) old->DoExited();
    // Read only after the exits, so a GoTo made by an exit listener replaces the state about to be
    // entered.
    MachineState* entering = newState.Get();
    if (!entering) return; // an exit listener removed the pending state
    if (logStateChanges) LogLine(Prefix() + " from state " + StateName(activeState_.Get()) + " to state " + StateName(entering));
    MachineState* old = activeState_.Get();
    activeState_.Reset(entering);
    // Cleared before StateChanging and the entries; clearing it later would wipe out a GoTo made
    // by one of their listeners.
    newState.Reset();
    StateChanging.Raise(old, entering);
    if (AnyState* any = anyState_.Get()) any->DoEntered();
    entering->DoEntered();
    EventExtensions::SafeInvoke(onStateChanged);
}

// ---- MachineState

bool MachineState::IsActive() const {
    const StateMachine* m = machine_.Get();
    // machine_ is empty while this component is disabled, so the answer is then false even if the
    // machine still holds this state as active.
    return m && m->ActiveState() == this;
}

void MachineState::OnEnable() {
    machine_.Reset(Owner()->GetComponentInParent<StateMachine>());
    transitions_.clear();
    // Gathered once per enabling, from immediate children; a transition added later is not seen
    // until the state is enabled again.
    for (StateTransitionBase* t : Owner()->GetComponentsInImmediateChildren<StateTransitionBase>()) transitions_.emplace_back(t);
    hasTransitions_ = true;
}

void MachineState::OnDisable() {
    machine_.Reset();
    transitions_.clear();
    hasTransitions_ = false;
}

StateTransitionBase* MachineState::MetTransition() const { return hasTransitions_ ? detail::FirstMet(transitions_) : nullptr; }

void MachineState::DoEntered() { Notify(true); }
void MachineState::DoExited() { Notify(false); }

void MachineState::Notify(bool entered) {
    aware_.Notify(Owner(), entered);
    // InvokeUnguarded lets a listener's exception through to here, so the log can name the state
    // and the event, and the change of state carries on.
    try {
        (entered ? onEntered : onExited).InvokeUnguarded();
    } catch (const std::exception& e) {
        engine::Debug::LogError(TransformExtensions::GetFullPath(Owner()) + " had a problem invoking its " +
                                (entered ? "onEntered" : "onExited") + " event.\n" + e.what());
    } catch (...) {
        engine::Debug::LogError(TransformExtensions::GetFullPath(Owner()) + " had a problem invoking its " +
                                (entered ? "onEntered" : "onExited") + " event.\nunknown exception");
    }
}

// ---- AnyState

void AnyState::Start() {
    transitions_.clear();
    // Takes transitions from the whole subtree, unlike a machine state, which looks at immediate
    // children.
    for (StateTransitionBase* t : Owner()->GetComponentsInChildren<StateTransitionBase>()) transitions_.emplace_back(t);
    started_ = true;
}

// Since this runs on every change of state, the waits below start over each time: a condition with
// a timeout of 3 never times out if the state changes every 2 seconds.
void AnyState::DoEntered() { aware_.Notify(Owner(), true); }
void AnyState::DoExited() { aware_.Notify(Owner(), false); }

StateTransitionBase* AnyState::MetTransition() const { return started_ ? detail::FirstMet(transitions_) : nullptr; }

} // namespace ZestLib

ZS_REFLECT(ZestLib::StateMachine) {
    using M = ZestLib::StateMachine;
    // newState is a plain field so that data can fill it before Start takes it as the origin; the
    // active state and the pause flag go through their accessors.
    type.Base<engine::Behaviour>()
        .Field("newState", &M::newState)
        .Field("onStateChanged", &M::onStateChanged)
        .Field("onStarting", &M::onStarting)
        .Field("logStateChanges", &M::logStateChanges)
        .Field("autoStart", &M::autoStart)
        .Property("ActiveState", &M::ActiveState, &M::SetActiveState)
        .Property("ActiveStateName", &M::ActiveStateName, &M::SetActiveStateName)
        .Property("Paused", &M::Paused, &M::SetPaused)
        .Property("IsFinished", &M::IsFinished)
        .Method("GetStates", &M::GetStates)
        .Method("GetNextState", &M::GetNextState)
        .Method("InState", &M::InState)
        .Method("GoTo", &M::GoTo)
        .Method("GoToImmediately", &M::GoToImmediately)
        .Method("Restart", &M::Restart)
        .Method("ExpectedActiveChildrenCount", &M::ExpectedActiveChildrenCount);
}
ZS_REFLECT(ZestLib::MachineState) {
    using S = ZestLib::MachineState;
    type.Base<engine::Behaviour>()
        .Field("onEntered", &S::onEntered)
        .Field("onExited", &S::onExited)
        .Field("isFinalState", &S::isFinalState)
        .Property("IsActive", &S::IsActive)
        .Method("DoEntered", &S::DoEntered)
        .Method("DoExited", &S::DoExited);
}
ZS_REFLECT(ZestLib::AnyState) {
    using S = ZestLib::AnyState;
    type.Base<engine::Behaviour>().Method("DoEntered", &S::DoEntered).Method("DoExited", &S::DoExited);
}
