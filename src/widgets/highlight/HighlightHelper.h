// HighlightHelper: blinks the UI images on its immediate children for a while, then leaves them clear.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class HighlightHelper : public engine::Behaviour {
public:
    static constexpr float kBlinkStep = 0.33f;

    /// Toggles the images' alpha every 0.33 s of scaled time while less than `time` has passed, then
    /// sets it to 0.
    void HighlightAllChildren(float time);

private:
    engine::Routine Blink(float time);
};
