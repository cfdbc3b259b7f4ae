/*
 * Finds its body once in Awake, then adds a force on each trigger-stay call.
 */
#include "behaviours/movement/ForceField.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

void ForceField::Awake() {
    collider_ = GetComponent<engine::Collider2D>();
    // A body that is already set wins over the own one.
    if (!rigidBody.Get()) rigidBody = GetComponent<engine::Rigidbody2D>();
}

void ForceField::OnTriggerStay2D(engine::Collider2D* other) {
    engine::Rigidbody2D* body = rigidBody.Get();
    if (!other || !body) return;
    const engine::Vector3 own = Owner()->GetTransform()->Position();
    // Taken from the bounds, not from the collider's exact shape.
    const engine::Vector3 p = other->GetBounds().ClosestPoint(own);
    const engine::Vector2 offset{p.x - own.x, p.y - own.y};
    const float d = offset.Magnitude();
    // Grows with the square of the distance: an offset of (2, 0) with force 1 pushes by (-4, 0).
    body->AddForce(-offset.Normalized() * (d * d * force));
}

ZS_REFLECT(ForceField) {
    using T = ForceField;
    type.Base<engine::Behaviour>().Field("rigidBody", &T::rigidBody).Field("force", &T::force);
}
