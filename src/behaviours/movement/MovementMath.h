// Small helpers shared by the movement behaviours.
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"
#include "engine/transform/Transform.h"

namespace movement {

/// The engine's approximate zero, and exact zero even where denormals are flushed (there the approximate
/// test, whose tolerance at 0 is a denormal, never holds).
inline bool NearlyZero(float v) {
    return v == 0 || engine::Mathf::Approximately(v, 0);
}

/// The world position's x and y.
inline engine::Vector2 Xy(const engine::Transform& t) {
    const engine::Vector3 p = t.Position();
    return {p.x, p.y};
}

} // namespace movement
