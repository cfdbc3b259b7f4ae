// AnimationCurveSetter: builds a curve from scene-set keys and puts it on a clip of a legacy animation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Animation;
}

/// One key as a scene sets it.
struct KeyframeWrapper {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    float inWeight = 0;
    float outWeight = 0;
    /// Kept as set; the keys made from it are unweighted.
    int weightedMode = 0;
};

class AnimationCurveSetter : public engine::Behaviour {
public:
    std::vector<KeyframeWrapper> keyWrappers;
    engine::Ref<engine::Animation> animation;
    std::string clipName;
    /// The animated object below the animation's object ("" for that object).
    std::string relativePath;
    /// Its type names the animated component type.
    engine::Ref<engine::Component> component;
    std::string propertyName;

    /// One key per wrapper, in order; the curve replaces the clip's curve for that member. Logged and
    /// nothing done without an animation, a clip of that name or a component.
    void SetCurve();
};
