#include "engine/animation/Animator.h"

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <cmath>

namespace engine {
namespace {
Animator::EventDispatcher& Dispatcher() {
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

bool AnimationEventHandlers::Call(const AnimationEvent& e) const {
    auto it = handlers_.find(e.functionName);
    if (it == handlers_.end()) return false;
    Guarded(this, [&] { it->second(e); });
    return true;
}

void Animator::SetEventDispatcher(EventDispatcher dispatcher) { Dispatcher() = std::move(dispatcher); }

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    if (controller == controller_) return;
    controller_ = std::move(controller);
    values_.clear();
    state_ = -1;
    time_ = 0;
    if (!controller_) return;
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
    static const std::vector<AnimatorControllerParameter> none;
    return controller_ ? controller_->parameters : none;
}

int Animator::Lookup(int id, AnimatorControllerParameterType type, bool forSet) const {
    const int i = controller_ ? controller_->FindParameter(id) : -1;
    if (i < 0) {
        Debug::LogWarning("Parameter '" + std::to_string(id) + "' does not exist.", this);
        return -1;
    }
    auto& p = controller_->parameters[static_cast<std::size_t>(i)];
    const bool boolish = type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
    const bool match = p.type == type || (!forSet && boolish && (p.type == AnimatorControllerParameterType::Bool ||
                                                                   p.type == AnimatorControllerParameterType::Trigger));
    if (!match) {
        Debug::LogWarning("Parameter '" + p.name + "' is a " + TypeName(p.type) + ", not a " + TypeName(type) + ".", this);
        return -1;
    }
    return i;
}

void Animator::SetFloat(int id, float value) {
    if (int i = Lookup(id, AnimatorControllerParameterType::Float, true); i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}
void Animator::SetInteger(int id, int value) {
    if (int i = Lookup(id, AnimatorControllerParameterType::Int, true); i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}
void Animator::SetBool(int id, bool value) {
    if (int i = Lookup(id, AnimatorControllerParameterType::Bool, true); i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}
void Animator::SetTrigger(int id) {
    if (int i = Lookup(id, AnimatorControllerParameterType::Trigger, true); i >= 0) values_[static_cast<std::size_t>(i)].b = true;
}
void Animator::ResetTrigger(int id) {
    if (int i = Lookup(id, AnimatorControllerParameterType::Trigger, true); i >= 0) values_[static_cast<std::size_t>(i)].b = false;
}
float Animator::GetFloat(int id) const {
    const int i = Lookup(id, AnimatorControllerParameterType::Float, false);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(int id) const {
    const int i = Lookup(id, AnimatorControllerParameterType::Int, false);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
bool Animator::GetBool(int id) const {
    const int i = Lookup(id, AnimatorControllerParameterType::Bool, false);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
bool Animator::IsTriggerSet(int id) const {
    const int i = Lookup(id, AnimatorControllerParameterType::Trigger, false);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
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
    info.normalizedTime = s.length > 0 ? static_cast<float>(time_ / s.length) : 1.0f;
    return info;
}

bool Animator::HasState(int layer, int stateHash) const {
    return layer == 0 && controller_ && controller_->FindState(stateHash) >= 0;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    const int s = layer <= 0 && controller_ ? controller_->FindState(stateHash) : -1;
    if (s < 0) {
        Debug::LogWarning("Animator.Play: the state " + std::to_string(stateHash) + " could not be found.", this);
        return;
    }
    Enter(s, normalizedTime * controller_->states[static_cast<std::size_t>(s)].length);
}

void Animator::Enter(int state, float seconds) {
    state_ = state;
    time_ = seconds;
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
    if (controller_ != controller || state_ != state) return; // a handler moved the animator
    freshEntry_ = false;

    const double normalized = s.length > 0 ? time_ / s.length : 1.0;
    for (auto& t : controller->transitions) {
        if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;
        if (t.hasExitTime && normalized < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        for (auto& c : t.conditions)
            if (controller->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorControllerParameterType::Trigger)
                values_[static_cast<std::size_t>(c.parameter)].b = false;
        Enter(t.to, 0);
        break;
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (auto& c : t.conditions) {
        auto& p = controller_->parameters[static_cast<std::size_t>(c.parameter)];
        const Slot v = values_[static_cast<std::size_t>(c.parameter)];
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
    auto due = [&](double t) { return (t > from || (freshEntry_ && t >= from)) && t <= to; };
    if (!s.loop || s.length <= 0) {
        for (auto& e : s.events)
            if (due(e.time)) Dispatch(e);
        return;
    }
    // A long step passes each event at most once per pass it covers; more than two passes is one lap.
    const double len = s.length;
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
    for (auto* table : owner.GetComponents<AnimationEventHandlers>()) handled = table->Call(e) || handled;
    if (!handled) Debug::LogWarning("AnimationEvent '" + e.functionName + "' has no receiver.", this);
}

} // namespace engine
