// The state machine an animator runs: parameters with defaults, states, transitions, default state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// A call made when a state's time passes `time` (seconds from the start of the state).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0; // of "Base Layer." + name
    /// Seconds of one pass; normalised time is time / length.
    float length = 1;
    float speed = 1;
    /// The clip wraps and the events repeat each pass; otherwise the clip holds its last values.
    bool loop = false;
    std::vector<AnimationEvent> events; // in time order
    /// Sampled at the state's time on the animator's object while the state is current; may be null.
    std::shared_ptr<const AnimationClip> clip;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1; // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1; // state index; -1: from any state (never into the state it is in)
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    /// With an exit time, the transition waits until the state's normalised time reaches it.
    bool hasExitTime = false;
    float exitTime = 1;
};

/// Shared, read-only once loaded; many animators may run one controller.
class AnimatorController {
public:
    AnimatorController() = default;
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    /// JSON: {"name", "parameters": [{"name", "type": "Float"|"Int"|"Bool"|"Trigger", "default"}],
    /// "states": [{"name", "length", "speed", "loop", "clip", "events": [{"time", "function", "string", "float", "int"}]}],
    /// "clip" is an animation clip's resource name or the clip itself (the ".anim.json" form); a state with a
    /// clip and no "length" lasts as long as the clip.
    /// "transitions": [{"from": state or "Any", "to", "conditions": [{"parameter", "mode", "threshold"}],
    /// "hasExitTime", "exitTime"}], "defaultState"}. Broken text or entries are logged; null for broken text.
    static std::shared_ptr<const AnimatorController> FromJson(std::string_view text, std::string name = {});

    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions; // in the order they are tried
    int defaultState = -1;

    int FindParameter(int nameHash) const;
    int FindState(int hash) const; // by short name or full path hash
};

/// The hash by which parameters and states are addressed (CRC-32 of the UTF-8 text).
int StringToHash(std::string_view text);

} // namespace engine
