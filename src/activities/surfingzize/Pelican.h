// Pelican: flies across, drifting between heights.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

/// Travels along the sign of its horizontal scale times `xSpeed` and leaves on that side.
class Pelican : public engine::Behaviour {
public:
    static constexpr float kReachedDistance = 0.05f;

    float maxY = 0, minY = 0;
    float ySmoothTime = 1;
    float ySmoothMaxSpeed = 2;
    float xSpeed = 3;
    float exitedDistance = 8;
    float destroyDistance = 12;
    engine::SceneEvent<> onExited;

    /// A new height target, uniform in [minY, maxY].
    void PickYTarget();
    float YTarget() const { return yTarget_; }

    void Start() override { PickYTarget(); }
    void Update() override;

private:
    float yTarget_ = 0;
    float yVelocity_ = 0;
    bool hasExited_ = false;
};
