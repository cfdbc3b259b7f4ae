/*
 * Computes the force on demand from the current positions and applies it to nothing itself; the
 * caller does that.
 */
#include "behaviours/movement/Force2DCalculator.h"

#include "engine/reflect/Reflect.h"

engine::Vector2 Force2DCalculator::CalculateForce() const {
    const engine::Transform* from = sourceTransform.Get();
    const engine::Transform* to = destinationTransform.Get();
    if (!from || !to) return {};
    // Normalised with z included, so the result has length magnitude when both share a z: an
    // offset of (3, 4, 0) and magnitude 10 give (6, 8).
    const engine::Vector3 direction = (to->Position() - from->Position()).Normalized();
    return engine::Vector2{direction.x, direction.y} * magnitude;
}

ZS_REFLECT(Force2DCalculator) {
    using T = Force2DCalculator;
    type.Base<engine::Behaviour>()
        .Field("sourceTransform", &T::sourceTransform)
        .Field("destinationTransform", &T::destinationTransform)
        .Field("magnitude", &T::magnitude)
        .Method("CalculateForce", &T::CalculateForce);
}
