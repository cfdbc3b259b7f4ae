// ShatterSpread: moves the children of its object apart from its centre for a while, falling as they go; the
// gallery drives it from a sprite shatter's end so the pieces fall apart.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class Transform;
}

namespace Tessel::Tidbits {

class ShatterSpread : public engine::Behaviour {
public:
    /// Outward speed in local units per second, the downward pull, and how long the spread lasts.
    float speed = 1.5f;
    float gravity = 3;
    float seconds = 1.5f;

    /// Starts spreading the active children (each away from the centre along its own offset).
    void Spread();
    bool IsSpreading() const { return left_ > 0; }

    void Update() override;

private:
    struct Mover {
        engine::Ref<engine::Transform> transform;
        engine::Vector3 velocity;
    };
    std::vector<Mover> movers_;
    float left_ = 0;
};

} // namespace Tessel::Tidbits
