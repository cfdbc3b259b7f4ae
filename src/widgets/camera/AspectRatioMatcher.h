// AspectRatioMatcher: squashes its rectangle to the screen's height over width.
#pragma once

#include "engine/core/Component.h"

class AspectRatioMatcher : public engine::Behaviour {
public:
    /// Leaves the scale alone while the screen has no width or height.
    void Start() override;
};
