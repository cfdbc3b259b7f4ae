// Incrementor: a value that grows by a step each time it is asked (a source of increasing numbers).
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

class Incrementor : public engine::Behaviour {
public:
    std::int32_t value = 0;
    std::int32_t delta = 1;
    void Increment() { value += delta; }
};
