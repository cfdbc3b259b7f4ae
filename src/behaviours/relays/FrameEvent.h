// FrameEvent: raises its event on one counted frame (the first enabled frame is 1), or on every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>

class FrameEvent : public engine::Behaviour {
public:
    std::int32_t frameNumber = 0;
    bool callEveryFrame = false;
    /// Frames counted while enabled; disabling does not reset it.
    std::int32_t _actualFrame = 0;
    engine::SceneEvent<> onFrame;

    void Update() override;
    void Reset() { _actualFrame = 0; }
};
