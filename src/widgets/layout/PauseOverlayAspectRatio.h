// PauseOverlayAspectRatio: a UI overlay stretched once so that it covers the screen whatever its aspect.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class PauseOverlayAspectRatio : public engine::Behaviour {
public:
    /// The local scale that covers a screen of the given size with a rectangle of the given size; the
    /// scale as it is when either has no height (or no width).
    static engine::Vector3 CoverScale(engine::Vector3 scale, engine::Vector2 screen, engine::Vector2 rect);

    void Start() override;
};
