// Accelerator: keeps a 2D body moving, bumping it when it stands still and holding its speed near a maximum.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody2D.h"

class Accelerator : public engine::Behaviour {
public:
    float maxSpeed = 3;
    /// Share of the velocity gained (below maxSpeed) or lost (above it) each physics step.
    float acceleration = 0.02f;
    float bumpSpeed = 0.1f;
    engine::Vector2 minBumpRange{-1, -1};
    engine::Vector2 maxBumpRange{1, 1};

    void SetMaxSpeed(float newMaxSpeed) { maxSpeed = newMaxSpeed; }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody2D> rigidbody_;
};
