// VelocityCalculator: the object's velocity in x and y over the last frame, and its length.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class VelocityCalculator : public engine::Behaviour {
public:
    /// Outputs, read by bindings.
    engine::Vector2 velocity;
    float magnitude = 0;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector2 positionLastFrame_;
};
