// JerkEvents: raises events when the object's jerk (the change of its acceleration) crosses a threshold,
// measured each physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

class JerkEvents : public engine::Behaviour {
public:
    float jerkThreshold = 0;
    engine::SceneEvent<> jerkThresholdExceeded;
    engine::SceneEvent<> jerkThresholdUnderseeded;
    /// Shown read-only: the last step's time and measures.
    float deltaTime = 0;
    float speedLastFrame = 0;
    float accelerationLastFrame = 0;
    float jerkLastFrame = 0;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vector3 positionLastFrame_;
};
