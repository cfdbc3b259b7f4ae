/*
 * Steers by force each physics step, then corrects the velocity directly. The offset to the target
 * is masked by permittedDirections, and everything after that works with the masked offset and its
 * length. The order matters: damping, force, speed cap, then the limit on the step.
 */
#include "behaviours/movement/Chaser.h"

#include "behaviours/movement/MovementMath.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

void Chaser::Start() {
    // Derives the mask from followX and followY, replacing any value set before.
    setPermittedDirections();
    body_ = GetComponent<engine::Rigidbody2D>();
}

void Chaser::FixedUpdate() {
    engine::Rigidbody2D* body = body_.Get();
    const engine::Transform* goal = target.Get();
    if (!body || !goal) return;
    const engine::Vector3 to = goal->Position() - Owner()->GetTransform()->Position();
    const engine::Vector2 d = engine::Vector2{to.x, to.y} * permittedDirections;
    const float m = d.Magnitude();
    const float dt = engine::Time::DeltaTime();
    // Also the case when neither axis is followed: the body is stopped.
    if (movement::NearlyZero(m)) {
        body->SetVelocity({});
        return;
    }
    if (m < followthrough) body->SetVelocity(body->Velocity() * 0.95f);
    // d already has length m, so the product grows with m squared: with the defaults, 0.5 away
    // gives 125, and 1 away gives 500, cut to 300.
    engine::Vector2 force = d * m * forceMultiplier;
    if (force.Magnitude() > maxForce) force = force.Normalized() * maxForce;
    body->AddForce(force);
    engine::Vector2 velocity = body->Velocity();
    float v = velocity.Magnitude();
    // v is capped too, as the step limit below uses it: at v 50, dt 0.1, m 2 and followthrough 1,
    // a step of 5 is cut to 3, so the speed becomes 30.
    if (v > maxSpeed) {
        velocity = velocity.Normalized() * maxSpeed;
        v = maxSpeed;
    }
    // One step never carries the body farther than followthrough beyond the target.
    if (dt * v > m + followthrough) velocity *= (m + followthrough) / (dt * v);
    body->SetVelocity(velocity);
}

ZS_REFLECT(Chaser) {
    using T = Chaser;
    type.Base<engine::Behaviour>()
        .Field("target", &T::target)
        .Field("maxSpeed", &T::maxSpeed)
        .Field("forceMultiplier", &T::forceMultiplier)
        .Field("maxForce", &T::maxForce)
        .Field("followthrough", &T::followthrough)
        .Field("followX", &T::followX)
        .Field("followY", &T::followY)
        .Field("permittedDirections", &T::permittedDirections)
        .Method("setPermittedDirections", &T::setPermittedDirections)
        .Method("setFollowX", &T::setFollowX)
        .Method("setFollowY", &T::setFollowY);
}
