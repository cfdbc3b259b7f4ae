// BouncyObjectManager: hands out the bugs' starting velocities in turn, times a speed factor.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

class BouncyObjectManager : public engine::Behaviour {
public:
    float velocityMultiplier = 1;
    std::vector<engine::Vector2> velocities;
    /// The random factor of SetRandomVelocity in place of velocityMultiplier.
    bool useRandomSpeed = false;

    /// The next entry times the factor, wrapping after the last; zero (with a warning) when there are none.
    engine::Vector2 GetNextVelocity();
    /// The random factor, uniform in [speed - 1, speed + 1].
    void SetRandomVelocity(float speed);
    void SetVelocity(float speed) { velocityMultiplier = speed; }
    float RandomVelocityMultiplier() const { return randomVelocityMultiplier_; }

private:
    float randomVelocityMultiplier_ = 1;
    std::size_t next_ = 0;
};
