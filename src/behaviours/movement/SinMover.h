// SinMover: loops its object round an ellipse, one loop every `speed` seconds of game time.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class SinMover : public engine::Behaviour {
public:
    /// Seconds per loop; 0 holds the object where it is.
    float speed = 1.5f;
    engine::Vector2 center;
    engine::Vector2 magnitude{1, 1};
    bool affectX = true;
    bool affectY = true;

    /// The point of the loop at a game time.
    engine::Vector2 Goal(double time) const;

protected:
    void Update() override;
};
