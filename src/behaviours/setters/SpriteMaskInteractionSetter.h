// SpriteMaskInteractionSetter: switches how its own sprite renderer meets sprite masks.
#pragma once

#include "engine/core/Component.h"

class SpriteMaskInteractionSetter : public engine::Behaviour {
public:
    /// Each does nothing without a sprite renderer on the own object.
    void SetToNone();
    void SetToInside();
    void SetToOutside();
};
