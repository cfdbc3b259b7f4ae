// UPixelPerfectCamera: sizes its camera so that one world unit covers a given number of screen pixels.
#pragma once

#include "engine/core/Component.h"

class UPixelPerfectCamera : public engine::Behaviour {
public:
    float pixelsToUnits = 100;

    /// Leaves the camera alone while the screen has no height (minimised) or for 0 pixels a unit.
    void Awake() override;
};
