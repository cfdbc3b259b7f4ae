// AnimationCurveHolder: a keyframed curve set in the scene, used as a tween's custom ease.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"

class AnimationCurveHolder : public engine::Behaviour {
public:
    /// Maps the elapsed fraction of a tween (0 to 1) to the fraction of the way travelled.
    engine::AnimationCurve animationCurve;
};
