/*
 * Steers a 2D body by setting its velocity outright: the manager's next one at the start, zero to
 * stop, a fixed one to scatter; without a body nothing moves.
 */
#include "activities/brightspot/BouncyObject.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

void BouncyObject::Start() {
    body_.Reset(GetComponent<engine::Rigidbody2D>());
    manager_.Reset(GetWorld()->FindObjectOfType<BouncyObjectManager>());
    // Comes last because it needs both references found above.
    StartMovement();
}

void BouncyObject::SetVelocity(engine::Vector2 v) {
    if (body_) body_->SetVelocity(v);
}

void BouncyObject::StartMovement() {
    if (manager_) SetVelocity(manager_->GetNextVelocity());
}

void BouncyObject::StopMovement() { SetVelocity({}); }

void BouncyObject::Scatter() { SetVelocity({kScatterX, kScatterY}); }

ZS_REFLECT(BouncyObject) {
    using T = BouncyObject;
    type.Base<engine::Behaviour>()
        .Method("StartMovement", &T::StartMovement)
        .Method("StopMovement", &T::StopMovement)
        .Method("Scatter", &T::Scatter);
}
