// InactiveOnAwake: switches its own object off when the component wakes.
#pragma once

#include "engine/core/Component.h"

namespace Tessel::Tidbits {

class InactiveOnAwake : public engine::Behaviour {
public:
    void Awake() override;
};

} // namespace Tessel::Tidbits
