// SelfRighting: keeps a 2D body upright and near its place with smoothed corrective forces.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "scripting/statemachine/StateAction.h"

namespace SurfinVuvir {

/// Each physics step: a torque towards upright and a horizontal force towards `targetX`, each the gap
/// between the smoothed and the present value times the step length and its strength.
class SelfRighting : public ZestLib::StateAction {
public:
    float rotationStrength = 100;
    float rotationSmoothTime = 0.5f;
    float xStrength = 600;
    float targetX = 0;
    float xSmoothTime = 0.5f;

    void Awake() override;
    void FixedUpdate() override;
    /// One step of that length (what FixedUpdate does).
    void Right(float stepSeconds);

private:
    engine::Ref<engine::Rigidbody2D> rigidbody2D_;
    bool warned_ = false;
    float rotationVelocity_ = 0;
    float xVelocity_ = 0;
};

} // namespace SurfinVuvir
