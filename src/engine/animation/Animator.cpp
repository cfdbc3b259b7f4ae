/*
 * Runs a controller's states over time, fires the animation events passed on the way and writes
 * the current state's clip to the scene. The controller is shared and constant; the progress of
 * one component lives in values_, state_, time_ and freshEntry_. An update advances time_,
 * dispatches events, takes at most one transition through Enter and then samples, in that order.
 * Events go first to a process-wide dispatcher, installed during static initialisation, and reach
 * the AnimationEventHandlers tables only if it declines them. Parameter setters just store values,
 * which later updates test.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/Animation.h"

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/Reflect.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {
Animator::EventDispatcher& Dispatcher() {
    // A function-local static is built on first use, so the installation further down works
    // whatever the order of static initialisation.
    static Animator::EventDispatcher d;
    return d;
}
const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
    case AnimatorControllerParameterType::Float: return "Float";
    case AnimatorControllerParameterType::Int: return "Int";
    case AnimatorControllerParameterType::Bool: return "Bool";
    case AnimatorControllerParameterType::Trigger: return "Trigger";
    }
    return "?";
}
} // namespace

// True means only that an entry was found; the handler itself has no result to report.
bool AnimationEventHandlers::Call(const AnimationEvent& e) const {
    auto it = handlers_.find(e.functionName);
    if (it == handlers_.end()) return false;
    Guarded(this, [&] { it->second(e); });
    return true;
}

Animator::EventDispatcher Animator::SetEventDispatcher(EventDispatcher dispatcher) {
    return std::exchange(Dispatcher(), std::move(dispatcher));
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    if (controller == controller_) return;
    controller_ = std::move(controller);
    sampler_.Reset();
    values_.clear();
    state_ = -1;
    time_ = 0;
    if (!controller_) return;
    // values_ runs parallel to the controller's parameter list, so one index serves both. The
    // parameter's type decides which union member is live: f for Float, i for Int, b for Bool and
    // Trigger.
    for (auto& p : controller_->parameters) {
        Slot s{};
        switch (p.type) {
        case AnimatorControllerParameterType::Float: s.f = p.defaultFloat; break;
        case AnimatorControllerParameterType::Int: s.i = p.defaultInt; break;
        default: s.b = p.defaultBool; break;
        }
        values_.push_back(s);
    }
    if (controller_->defaultState >= 0) Enter(controller_->defaultState, 0);
}

const std::vector<AnimatorControllerParameter>& Animator::Parameters() const {
    // Callers get a reference, so an empty list with static lifetime stands in when there is no
    // controller.
    static const std::vector<AnimatorControllerParameter> none;
    return controller_ ? controller_->parameters : none;
}

// Turns a name hash into an index valid for both the parameter list and values_. For example,
// GetBool on a trigger succeeds, while SetBool on the same trigger warns and returns -1.
int Animator::Lookup(int id, std::string_view name, Type type, bool forSet) const {
    const int i = controller_ ? controller_->FindParameter(id) : -1;
    if (i < 0) {
        Debug::LogWarning("Parameter '" + (name.empty() ? std::to_string(id) : std::string(name)) + "' does not exist.",
                          this);
        return -1;
    }
    auto& p = controller_->parameters[static_cast<std::size_t>(i)];
    // Boolean reads also serve triggers; writes keep to their own kind.
    const bool match = p.type == type || (!forSet && type == Type::Bool && p.type == Type::Trigger);
    if (!match) {
        Debug::LogWarning("Parameter '" + p.name + "' is a " + TypeName(p.type) + ", not a " + TypeName(type) + ".", this);
        return -1;
    }
    return i;
}

void Animator::Set(int id, std::string_view name, Type type, Slot value) {
    if (const int i = Lookup(id, name, type, true); i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

Animator::Slot Animator::Get(int id, std::string_view name, Type type) const {
    const int i = Lookup(id, name, type, false);
    if (i >= 0) return values_[static_cast<std::size_t>(i)];
    // Fills the union member that the calling getter reads, since reading a different one would be
    // undefined behaviour.
    switch (type) {
    case Type::Float: return {.f = 0};
    case Type::Int: return {.i = 0};
    default: return {.b = false};
    }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer != 0 || !controller_ || state_ < 0) return info;
    auto& s = controller_->states[static_cast<std::size_t>(state_)];
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    // time_ is not wrapped, so 3 seconds into a state of length 2 gives 1.5: one full pass and
    // half of the next. A state of zero length counts as complete.
    info.normalizedTime = s.length > 0 ? static_cast<float>(time_ / s.length) : 1.0f;
    return info;
}

bool Animator::HasState(int layer, int stateHash) const {
    return layer == 0 && controller_ && controller_->FindState(stateHash) >= 0;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    // Layer -1, the default argument, is taken as layer 0; a layer above 0 finds no state and ends
    // in the warning.
    const int s = layer <= 0 && controller_ ? controller_->FindState(stateHash) : -1;
    if (s < 0) {
        Debug::LogWarning("Animator.Play: the state " + std::to_string(stateHash) + " could not be found.", this);
        return;
    }
    // The start is a fraction of the state's length: 0.5 of a 4 second state enters at 2 seconds.
    // The clip is not sampled until the next update.
    Enter(s, normalizedTime * controller_->states[static_cast<std::size_t>(s)].length);
}

void Animator::Enter(int state, float seconds) {
    state_ = state;
    time_ = seconds;
    // Event ranges leave out their start, so without this flag an event placed exactly at the
    // entry time would be missed.
    freshEntry_ = true;
}

void Animator::Update() { Update(Time::DeltaTime()); }

void Animator::Update(float seconds) {
    if (!controller_ || state_ < 0) return;
    // The controller outlives this call even if an event handler swaps it.
    const auto controller = controller_;
    const int state = state_;
    auto& s = controller->states[static_cast<std::size_t>(state)];
    const double from = time_;
    time_ += static_cast<double>(seconds) * speed * s.speed;
    FireEvents(s, from, time_);
    // The transitions below are tested against the state this update began in, so they are skipped
    // once a handler has changed the state or the controller.
    if (controller_ != controller || state_ != state) return SampleClip(); // a handler moved the animator
    freshEntry_ = false;

    // For a looping state this keeps growing past 1, so an exit time of 0.75 on a 2 second state
    // holds from 1.5 seconds until the state is left, not just at the end of each pass.
    const double normalized = s.length > 0 ? time_ / s.length : 1.0;
    for (auto& t : controller->transitions) {
        // A negative `from` matches whatever state is current, except that it may not lead back
        // into that same state, which would restart it on each update while the conditions hold.
        // List order is priority, as the first transition that passes is taken.
        if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;
        if (t.hasExitTime && normalized < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // Triggers are cleared only once the whole transition has passed, so a failed test leaves
        // them set for a later one. Triggers that this transition does not test also stay set.
        for (auto& c : t.conditions)
            if (controller->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorControllerParameterType::Trigger)
                values_[static_cast<std::size_t>(c.parameter)].b = false;
        // The new state starts at 0; time by which the step overshot the exit point is not carried
        // over.
        Enter(t.to, 0);
        break;
    }
    SampleClip();
}

void Animator::SampleClip() {
    if (!controller_ || state_ < 0) return;
    const auto& s = controller_->states[static_cast<std::size_t>(state_)];
    // The wrap or hold uses the clip's own length, which can differ from the state's length used
    // for exit times and events.
    if (s.clip) sampler_.Sample(*s.clip, ClipTime(time_, s.clip->Length(), s.loop), *Owner(), this);
}

// All conditions must hold, so an empty list passes and leaves the exit time as the only gate.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (auto& c : t.conditions) {
        auto& p = controller_->parameters[static_cast<std::size_t>(c.parameter)];
        const Slot v = values_[static_cast<std::size_t>(c.parameter)];
        // Each kind is compared as a float, with booleans and triggers as 0 or 1, so one switch
        // serves all types. Integers beyond 2^24 in magnitude may be rounded here.
        const float number = p.type == AnimatorControllerParameterType::Float ? v.f
                             : p.type == AnimatorControllerParameterType::Int ? static_cast<float>(v.i)
                                                                               : static_cast<float>(v.b);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = number != 0; break;
        case AnimatorConditionMode::IfNot: ok = number == 0; break;
        case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
        case AnimatorConditionMode::Less: ok = number < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = number == c.threshold; break;
        case AnimatorConditionMode::NotEqual: ok = number != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::FireEvents(const AnimatorState& s, double from, double to) {
    if (s.events.empty() || to < from || (to == from && !freshEntry_)) return;
    // The range is open at `from` and closed at `to`, so an event at 0.1 fires in the step that
    // reaches 0.1 and not again in the step that starts there. On a fresh entry `from` counts too,
    // which lets even a step of 0 seconds fire an event at the entry time.
    auto due = [&](double t) { return (t > from || (freshEntry_ && t >= from)) && t <= to; };
    // Without looping, time_ runs on past the length and event times are compared with it
    // directly, so each is passed once.
    if (!s.loop || s.length <= 0) {
        for (auto& e : s.events)
            if (due(e.time)) Dispatch(e);
        return;
    }
    // A long step passes each event at most once per pass it covers; more than two passes is one lap.
    const double len = s.length;
    // With a length of 2, a step from 1.5 to 2.5 covers laps 0 and 1: an event at 1.8 is due in
    // lap 0, and one at 0.3 is due in lap 1, at 2.3. A step from 0.5 to 9 spans laps 0 to 4 but
    // checks only 3 and 4, so an event fires at most twice per call.
    double first = std::floor(from / len);
    const double last = std::floor(to / len);
    if (last - first > 1) first = last - 1;
    for (double lap = first; lap <= last; ++lap)
        for (auto& e : s.events)
            if (due(lap * len + e.time)) Dispatch(e);
}

void Animator::Dispatch(const AnimationEvent& e) {
    SceneObject& owner = *Owner();
    if (auto& d = Dispatcher(); d && d(owner, e)) return;
    bool handled = false;
    // Call stands left of the || so that every table gets the event; the other way round, the
    // first success would skip the rest.
    for (auto* table : owner.GetComponents<AnimationEventHandlers>()) handled = table->Call(e) || handled;
    if (!handled) Debug::LogWarning("AnimationEvent '" + e.functionName + "' has no receiver.", this);
}

} // namespace engine

namespace engine {
namespace {

// An animation event calls the method of that name on every component of the object that has one:
// the overload taking the event's text, float or integer when there is one, else the one without.
bool CallByName(SceneObject& owner, const AnimationEvent& e) {
    using reflect::Value;
    const auto& builtins = reflect::Registry::Builtins();
    const MessageArgument tries[] = {{builtins.string, Value(e.stringParameter)},
                                     {builtins.single, Value(e.floatParameter)},
                                     {builtins.int32, Value(static_cast<std::int32_t>(e.intParameter))}};
    // A count of 0 returns false, which sends Dispatch on to the handler tables.
    return Messages::Send(owner, e.functionName, tries) > 0;
}

// Runs during static initialisation; a later SetEventDispatcher call replaces this default.
const bool dispatcherInstalled = (Animator::SetEventDispatcher(&CallByName), true);

} // namespace
} // namespace engine

ZS_REFLECT(engine::AnimatorStateInfo) {
    using S = engine::AnimatorStateInfo;
    type.Field("shortNameHash", &S::shortNameHash)
        .Field("fullPathHash", &S::fullPathHash)
        .Field("normalizedTime", &S::normalizedTime)
        .Field("length", &S::length)
        .Field("speed", &S::speed)
        .Field("loop", &S::loop);
}

ZS_REFLECT(engine::Animator) {
    using A = engine::Animator;
    // The casts choose among overloads. A member pointer carries no default arguments, so the
    // longer Play forms are registered with their full parameter lists. The controller is
    // registered with its setter, which also resets parameters and state.
    type.Base<engine::Behaviour>()
        .Field("speed", &A::speed)
        .SerializedProperty("RuntimeAnimatorController", &A::RuntimeAnimatorController, &A::SetRuntimeAnimatorController)
        .Property("ParameterCount", &A::ParameterCount)
        .Method("SetFloat", static_cast<void (A::*)(std::string, float)>(&A::SetFloat))
        .Method("SetFloat", static_cast<void (A::*)(int, float)>(&A::SetFloat))
        .Method("SetInteger", static_cast<void (A::*)(std::string, int)>(&A::SetInteger))
        .Method("SetInteger", static_cast<void (A::*)(int, int)>(&A::SetInteger))
        .Method("SetBool", static_cast<void (A::*)(std::string, bool)>(&A::SetBool))
        .Method("SetBool", static_cast<void (A::*)(int, bool)>(&A::SetBool))
        .Method("SetTrigger", static_cast<void (A::*)(std::string)>(&A::SetTrigger))
        .Method("SetTrigger", static_cast<void (A::*)(int)>(&A::SetTrigger))
        .Method("ResetTrigger", static_cast<void (A::*)(std::string)>(&A::ResetTrigger))
        .Method("ResetTrigger", static_cast<void (A::*)(int)>(&A::ResetTrigger))
        .Method("GetFloat", static_cast<float (A::*)(std::string) const>(&A::GetFloat))
        .Method("GetFloat", static_cast<float (A::*)(int) const>(&A::GetFloat))
        .Method("GetInteger", static_cast<int (A::*)(std::string) const>(&A::GetInteger))
        .Method("GetInteger", static_cast<int (A::*)(int) const>(&A::GetInteger))
        .Method("GetBool", static_cast<bool (A::*)(std::string) const>(&A::GetBool))
        .Method("GetBool", static_cast<bool (A::*)(int) const>(&A::GetBool))
        .Method("GetCurrentAnimatorStateInfo", &A::GetCurrentAnimatorStateInfo)
        .Method("Play", static_cast<void (A::*)(std::string)>(&A::Play))
        .Method("Play", static_cast<void (A::*)(std::string, int, float)>(&A::Play))
        .Method("Play", static_cast<void (A::*)(int, int, float)>(&A::Play))
        .Method("Update", static_cast<void (A::*)(float)>(&A::Update))
        .Method("StringToHash", &engine::StringToHash);
}

ZS_REFLECT(engine::AnimationEventHandlers) {
    type.Base<engine::Component>();
}
