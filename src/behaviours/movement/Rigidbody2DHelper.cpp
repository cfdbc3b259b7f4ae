/*
 * Pushes or freezes a 2D body that is either assigned beforehand or looked up on the object at
 * start; the push and stop calls do nothing without one.
 */
#include "behaviours/movement/Rigidbody2DHelper.h"

#include "engine/reflect/Reflect.h"

void Rigidbody2DHelper::Start() {
    if (!rb.Get()) rb = GetComponent<engine::Rigidbody2D>();
}

void Rigidbody2DHelper::AddForce(Force2DCalculator* f2dc) {
    engine::Rigidbody2D* body = rb.Get();
    if (!body || !f2dc) return;
    // Has to come before the push, because a kinematic body does not respond to forces. The
    // overload without arguments leaves the body type as it is.
    if (body->IsKinematic()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->AddForce(f2dc->CalculateForce());
}

void Rigidbody2DHelper::AddForce() {
    if (engine::Rigidbody2D* body = rb.Get()) body->AddForce({forceVector.x, forceVector.y});
}

void Rigidbody2DHelper::StopPhysics() {
    engine::Rigidbody2D* body = rb.Get();
    if (!body) return;
    // Both velocities are cleared as well as the type changed, since a kinematic body still moves
    // at the velocity it has.
    body->SetVelocity({});
    body->SetAngularVelocity(0);
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

ZS_REFLECT(Rigidbody2DHelper) {
    using T = Rigidbody2DHelper;
    type.Base<engine::Behaviour>()
        .Field("rb", &T::rb)
        .Field("forceVector", &T::forceVector)
        .Method("AddForce", static_cast<void (T::*)(Force2DCalculator*)>(&T::AddForce))
        .Method("AddForce", static_cast<void (T::*)()>(&T::AddForce))
        .Method("SetRigidbody", &T::SetRigidbody)
        .Method("StopPhysics", &T::StopPhysics);
}
