// What the whale and the pelican share: the sign of a creature's horizontal scale, and a passing test.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/transform/Transform.h"

namespace surfing {

/// +1 for zero and positive values.
inline float SignOf(float v) { return v >= 0 ? 1.0f : -1.0f; }
inline float ScaleSign(const engine::SceneObject& o) { return SignOf(o.GetTransform()->LocalScale().x); }
/// Whether going from `from` to `to` crossed `point` (by the sign rule above).
inline bool Passed(float from, float to, float point) { return SignOf(to - point) != SignOf(from - point); }

} // namespace surfing
