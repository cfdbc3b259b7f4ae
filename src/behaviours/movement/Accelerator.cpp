/*
 * Each physics step multiplies the body's velocity by a factor above or below 1, which changes its
 * speed but keeps its direction. Scaling cannot start a body at rest, so one that is nearly still
 * first gets a small velocity in a random direction. Without a body on the object the steps do
 * nothing.
 */
#include "behaviours/movement/Accelerator.h"

#include "behaviours/movement/MovementMath.h"

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

void Accelerator::Awake() {
    rigidbody_ = GetComponent<engine::Rigidbody2D>();
}

void Accelerator::FixedUpdate() {
    engine::Rigidbody2D* body = rigidbody_.Get();
    if (!body) return;
    engine::Vector2 v = body->Velocity();
    if (movement::NearlyZero(v.Magnitude())) {
        const engine::Vector2 bump{engine::Random::Range(minBumpRange.x, maxBumpRange.x),
                                   engine::Random::Range(minBumpRange.y, maxBumpRange.y)};
        // A bump drawn at the very centre of the box stays zero (no direction to normalise) until the next
        // step.
        v = bump.Normalized() * bumpSpeed;
    }
    // With the defaults, speed 2 becomes 2.04 and speed 3.1 becomes 3.038, so the speed hovers
    // around 3.
    v *= v.Magnitude() < maxSpeed ? 1 + acceleration : 1 - acceleration;
    body->SetVelocity(v);
}

ZS_REFLECT(Accelerator) {
    using T = Accelerator;
    type.Base<engine::Behaviour>()
        .Field("maxSpeed", &T::maxSpeed)
        .Field("acceleration", &T::acceleration)
        .Field("bumpSpeed", &T::bumpSpeed)
        .Field("minBumpRange", &T::minBumpRange)
        .Field("maxBumpRange", &T::maxBumpRange)
        .Method("SetMaxSpeed", &T::SetMaxSpeed);
}
