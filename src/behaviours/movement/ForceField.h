// ForceField: while another collider stays inside its trigger, pushes a body away from it, harder the farther
// that collider's nearest point lies from the field's centre.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

class ForceField : public engine::Behaviour, public engine::ITriggerHandler2D {
public:
    /// The body pushed; the own body when not set.
    engine::Ref<engine::Rigidbody2D> rigidBody;
    float force = 1;

    void OnTriggerStay2D(engine::Collider2D* other) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Collider2D> collider_;
};
