// Force2DCalculator: a force of a set size pointing from one transform to another.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/transform/Transform.h"

class Force2DCalculator : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> sourceTransform;
    engine::Ref<engine::Transform> destinationTransform;
    float magnitude = 0;

    /// Zero when either end is missing or the two coincide.
    engine::Vector2 CalculateForce() const;
};
