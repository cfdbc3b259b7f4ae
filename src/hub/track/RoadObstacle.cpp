/*
 * Collisions and trigger contacts both end in Touched, which tells by name or component what was
 * met. The back wall starts a delayed removal, a part of the car fires the one-time trigger, and
 * anything else is ignored. The gravity and force methods work on the rigid body found in Awake
 * and do nothing without one.
 */
#include "hub/track/RoadObstacle.h"

#include "hub/avatar/CarData.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

void RoadObstacle::Awake() {
    _rigidbody2D.Reset(GetComponent<engine::Rigidbody2D>());
    if (engine::Rigidbody2D* body = _rigidbody2D.Get()) {
        body->SetMass(initMass);
        body->SetGravityScale(initUseGravity ? 1.0f : 0.0f);
    }
}

void RoadObstacle::Place(engine::Vector3 position, engine::Quaternion rotation) {
    Owner()->GetTransform()->SetPositionAndRotation(position, rotation);
}

void RoadObstacle::UseGravity(bool on) {
    if (engine::Rigidbody2D* body = _rigidbody2D.Get()) body->SetGravityScale(on ? 1.0f : 0.0f);
}

void RoadObstacle::AddHorizontalForce(float f) {
    if (engine::Rigidbody2D* body = _rigidbody2D.Get()) body->AddRelativeForce({f, 0});
}

void RoadObstacle::AddVerticalForce(float f) {
    if (engine::Rigidbody2D* body = _rigidbody2D.Get()) body->AddRelativeForce({0, f});
}

void RoadObstacle::AddTorque(float t) {
    if (engine::Rigidbody2D* body = _rigidbody2D.Get()) body->AddTorque(t);
}

// Returns at once; the waiting happens in the routine.
void RoadObstacle::DelayDestroy(float delay) { StartRoutine(DestroyAfter(delay)); }

engine::Routine RoadObstacle::DestroyAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    GetWorld()->Destroy(Owner());
}

void RoadObstacle::OnCollisionEnter2D(const engine::Collision2D& collision) { Touched(collision.collider); }

void RoadObstacle::OnTriggerEnter2D(engine::Collider2D* other) { Touched(other); }

void RoadObstacle::Touched(engine::Collider2D* other) {
    if (!other) return;
    engine::SceneObject* o = other->Owner();
    if (o->Name() == "BackWall") {
        // The wall can be met again during the wait, and a second contact must not start another
        // countdown.
        if (removing_) return;
        removing_ = true;
        engine::Collider2D* own = _collider2D ? _collider2D.Get() : GetComponent<engine::Collider2D>();
        // As a trigger the obstacle no longer blocks what it touches, and with its body out of the
        // simulation it stays where it is until it is destroyed.
        if (own) own->SetIsTrigger(true);
        if (engine::Rigidbody2D* body = _rigidbody2D.Get()) body->SetSimulated(false);
        DelayDestroy(kRemoveSeconds);
        return;
    }
    // The name test for wheels accepts the word anywhere, so "FrontWheel" counts as well.
    const bool isCar = o->Name() == "CarBody" || o->Name().find("Wheel") != std::string::npos || o->GetComponent<CarData>();
    if (!isCar) return;
    engine::SceneObject* parent = o->Parent();
    // The car's body is looked for on the direct parent of the touched object. If there is none,
    // the trigger still fires, but with null and without slowing anything.
    Trigger(parent ? parent->GetComponent<engine::Rigidbody2D>() : nullptr);
}

void RoadObstacle::Trigger(engine::Rigidbody2D* car) {
    if (hasTriggered) return;
    // Set before the event is raised, so a handler that causes another contact cannot fire the
    // trigger a second time.
    hasTriggered = true;
    ZestLib::EventExtensions::SafeInvoke(onObstacleTrigger, car);
    engine::Debug::Log("Triggered " + Owner()->Name() + " obstacle");
    // Scales the velocity once, after the handlers have run: a multiplier of 0.5 turns a speed of
    // 10 into 5.
    if (car) car->SetVelocity(car->Velocity() * carDragCoefficientMultiplier);
}

ZS_REFLECT(RoadObstacle) {
    using T = RoadObstacle;
    type.Base<engine::Behaviour>()
        .Field("frequency", &T::frequency)
        .Field("initMass", &T::initMass)
        .Field("initUseGravity", &T::initUseGravity)
        .Field("carDragCoefficientMultiplier", &T::carDragCoefficientMultiplier)
        .Field("onObstacleTrigger", &T::onObstacleTrigger)
        .Field("hasTriggered", &T::hasTriggered)
        .Field("_collider2D", &T::_collider2D)
        .Property("UseGravity", [](T& o) { return o.GravityOn(); }, &T::UseGravity)
        .Method("Place", &T::Place)
        .Method("AddHorizontalForce", &T::AddHorizontalForce)
        .Method("AddVerticalForce", &T::AddVerticalForce)
        .Method("AddTorque", &T::AddTorque)
        .Method("DelayDestroy", &T::DelayDestroy)
        .Method("TriggerManually", &T::TriggerManually);
}
