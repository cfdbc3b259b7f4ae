// MoveAlongPoints: moves its object along a list of world points with one spline tween.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Tessel::Tidbits {

class MoveAlongPoints : public engine::Behaviour {
public:
    /// World points, visited in order.
    std::vector<engine::Vector3> movementPoints;
    /// Scaled seconds per stretch between two points.
    float timePerSegment = 0.2f;
    engine::SceneEvent<> onMovementStarted;
    engine::SceneEvent<> onMovementComplete;
    engine::SceneEvent<> onMovementCancelled;

    /// No point: nothing. One point: placed there, complete after 2 × timePerSegment (no started event).
    /// More: one spline move of timePerSegment × (n − 1) through every point.
    void StartMovement();
    /// Stops this object's tweens (a running one-point wait goes on) and raises onMovementCancelled.
    void Cancel();

private:
    engine::Routine CompleteAfter(float seconds);
};

} // namespace Tessel::Tidbits
