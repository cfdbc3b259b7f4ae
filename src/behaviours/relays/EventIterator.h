// EventIterator: raises its event a set number of times in a row.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>

class EventIterator : public engine::Behaviour {
public:
    engine::SceneEvent<> onIteration;
    std::int32_t iterations = 0;

    /// Raised directly: a listener's exception ends the run and reaches the caller.
    void Iterate();
};
