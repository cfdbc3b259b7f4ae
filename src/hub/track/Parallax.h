// Parallax: moves its object by a share of the follow camera's movement, each physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class Parallax : public engine::Behaviour {
public:
    float ratioX = 0;
    float ratioY = 0;
    engine::Vector3 cameraPosLastFrame;

    void Start() override;
    void FixedUpdate() override;
};
