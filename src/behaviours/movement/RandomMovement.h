// RandomMovement: while switched on, wanders between goals drawn inside a box, at a steady speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Tessel::Tidbits {

class RandomMovement : public engine::Behaviour {
public:
    bool ShouldMove = false;
    engine::Vector2 HighLimit;
    engine::Vector2 LowLimit;
    float speed = 5;
    /// Goals and moves in the parent's space rather than the world's.
    bool local = false;

    static constexpr float kArrived = 0.2f;

    void ToggleShouldMove(bool on) { ShouldMove = on; }
    engine::Vector3 Goal() const { return goal_; }

protected:
    void Update() override;

private:
    // The first goal is the origin: the object heads there before it wanders.
    engine::Vector3 goal_;
};

} // namespace Tessel::Tidbits
