// WheelFocus: the point under a car the garage camera zooms to for the wheels, and how far.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class WheelFocus : public engine::Behaviour {
public:
    float orthographicSize = 1.4f;
    engine::Vector2 offset{1.2f, 0.18f};
};
