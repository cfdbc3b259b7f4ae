// SimpleCounter: a count without bounds.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

// The operations change only the count and raise no event; Decrement at 0 gives -1.
class SimpleCounter : public engine::Behaviour {
public:
    std::int32_t count = 0;
    void Increment() { ++count; }
    void Decrement() { --count; }
    void Reset() { count = 0; }
};
