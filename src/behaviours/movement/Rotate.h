// Rotate: turns its object about its own axes at a steady rate.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Tessel::Tidbits {

class Rotate : public engine::Behaviour {
public:
    /// Degrees per second along each axis of `axis`.
    float speed = 0;
    engine::Vector3 axis;

protected:
    void Update() override;
};

} // namespace Tessel::Tidbits
