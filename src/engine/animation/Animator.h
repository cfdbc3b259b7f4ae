// Animator: runs a controller's state machine on its parameters and calls the states' animation events.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipSampler.h"
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    /// Passes through the state: the integer part counts completed loops.
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view name) const {
        const int h = StringToHash(name);
        return h == shortNameHash || h == fullPathHash;
    }
};

/// A name -> callback table for animation events, used when no dispatcher handles an event.
class AnimationEventHandlers : public Component {
public:
    void Add(std::string name, std::function<void(const AnimationEvent&)> handler) {
        handlers_[std::move(name)] = std::move(handler);
    }
    /// False when the table has no entry for the event's function.
    bool Call(const AnimationEvent& e) const;

private:
    std::unordered_map<std::string, std::function<void(const AnimationEvent&)>> handlers_;
};

/// Parameters are set at any time; states move in the frame's Update by scaled time times `speed`
/// (so a time scale of 0 holds them), or at once with Update(seconds). One transition at most per update;
/// the triggers a transition tests are consumed when it is taken. Only layer 0 exists. Each update ends by
/// writing the current state's clip at the state's time (wrapped for a looping state, else held at its end).
class Animator : public Behaviour {
public:
    /// Calls an event's method by name on an object's components; returns false when nothing took it.
    /// A higher layer installs one (the reflection registry); without it, AnimationEventHandlers serve.
    using EventDispatcher = std::function<bool(SceneObject&, const AnimationEvent&)>;
    /// Returns the dispatcher it replaces.
    static EventDispatcher SetEventDispatcher(EventDispatcher dispatcher);

    /// Playback speed multiplier of the states.
    float speed = 1;

    const std::shared_ptr<const AnimatorController>& RuntimeAnimatorController() const { return controller_; }
    /// Resets the parameters to the new controller's defaults and enters its default state; null leaves
    /// no parameters and no state. Setting the controller already in use changes nothing.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    const std::vector<AnimatorControllerParameter>& Parameters() const;
    int ParameterCount() const { return static_cast<int>(Parameters().size()); }

    // By name or by hash (StringToHash). A missing parameter or one of another type logs a warning;
    // getters then give the default value.
    void SetFloat(std::string name, float value) { Set(StringToHash(name), name, Type::Float, {.f = value}); }
    void SetFloat(int id, float value) { Set(id, {}, Type::Float, {.f = value}); }
    void SetInteger(std::string name, int value) { Set(StringToHash(name), name, Type::Int, {.i = value}); }
    void SetInteger(int id, int value) { Set(id, {}, Type::Int, {.i = value}); }
    void SetBool(std::string name, bool value) { Set(StringToHash(name), name, Type::Bool, {.b = value}); }
    void SetBool(int id, bool value) { Set(id, {}, Type::Bool, {.b = value}); }
    void SetTrigger(std::string name) { Set(StringToHash(name), name, Type::Trigger, {.b = true}); }
    void SetTrigger(int id) { Set(id, {}, Type::Trigger, {.b = true}); }
    void ResetTrigger(std::string name) { Set(StringToHash(name), name, Type::Trigger, {.b = false}); }
    void ResetTrigger(int id) { Set(id, {}, Type::Trigger, {.b = false}); }
    float GetFloat(std::string name) const { return Get(StringToHash(name), name, Type::Float).f; }
    float GetFloat(int id) const { return Get(id, {}, Type::Float).f; }
    int GetInteger(std::string name) const { return Get(StringToHash(name), name, Type::Int).i; }
    int GetInteger(int id) const { return Get(id, {}, Type::Int).i; }
    /// Reads boolean and trigger parameters (a trigger reads true while it is set and not yet consumed).
    bool GetBool(std::string name) const { return Get(StringToHash(name), name, Type::Bool).b; }
    bool GetBool(int id) const { return Get(id, {}, Type::Bool).b; }

    /// With no controller, an empty record (hashes 0).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool HasState(int layer, int stateHash) const;
    /// Enters the state at once at the given normalised time; events from that time on fire from the
    /// next update. An unknown state logs a warning and changes nothing.
    void Play(std::string stateName) { Play(StringToHash(stateName), -1, 0); }
    void Play(std::string stateName, int layer, float normalizedTime = 0) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);

    void Update() override;
    /// Advances by seconds (times `speed`) and takes at most one transition; 0 only evaluates transitions.
    void Update(float seconds);

private:
    using Type = AnimatorControllerParameterType;
    union Slot {
        float f;
        int i;
        bool b;
    };
    /// The parameter's index, or -1 with a warning (named when the name is known).
    int Lookup(int id, std::string_view name, Type type, bool forSet) const;
    void Set(int id, std::string_view name, Type type, Slot value);
    Slot Get(int id, std::string_view name, Type type) const;
    void Enter(int state, float seconds);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void FireEvents(const AnimatorState& s, double from, double to);
    void Dispatch(const AnimationEvent& e);
    void SampleClip();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Slot> values_;
    int state_ = -1;
    double time_ = 0;        // seconds in the current state
    bool freshEntry_ = true; // events at the entry time still due
    ClipSampler sampler_;
};

} // namespace engine
