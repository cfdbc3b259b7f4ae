// CorrectCount: counts right answers and starts again at 0 once the threshold is reached.
#pragma once

#include "engine/core/Component.h"
#include "foundation/events/EventKinds.h"

#include <cstdint>

class CorrectCount : public engine::Behaviour {
public:
    std::int32_t resetThreshold = 4;
    std::int32_t currentValue = 0;
    /// Raised with this object on each reset while the component is enabled.
    ZestLib::SceneObjectEvent onReset;

    void Increment();
    void Reset();
};
