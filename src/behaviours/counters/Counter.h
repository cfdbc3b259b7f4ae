// Counter: a count between 0 and Max whose steps tell the scene when it reaches either end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/events/EventKinds.h"

#include <cstdint>

namespace Tessel::Tidbits {

/// The real count is what the operations test and change; `count`, which bindings read, follows it each
/// frame (at once for Increment and Decrement, a frame later for SetValue). Events are raised directly;
/// a disabled counter ignores the steps.
class Counter : public engine::Behaviour {
public:
    std::int32_t count = 0;
    std::int32_t Max = 0;
    bool reFireEvents = false;
    engine::SceneEvent<> onZeroReached;
    engine::SceneEvent<> onMaxReached;
    ZestLib::SingleIntEvent onValueChangedInBetween;

    void Update() override { count = count_; }
    void Increment();
    void Decrement();
    void SetValue(std::int32_t newValue) { count_ = newValue; }
    bool AtOrAboveMax() const { return count >= Max; }

private:
    std::int32_t count_ = 0;
};

} // namespace Tessel::Tidbits
