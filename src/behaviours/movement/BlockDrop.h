// BlockDrop: at start, drops its object to a height set by its own scale, landing with an ease (a bounce by
// default).
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

class BlockDrop : public engine::Behaviour {
public:
    float fallTime = 1;
    engine::TweenEase fallType = engine::TweenEase::BounceOut;
    /// The landing height is the local y scale times this.
    float yHeightRatio = 0.5f;

protected:
    void Start() override;
};
