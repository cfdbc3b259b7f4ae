// Rigidbody2DHelper: scene-event operations on a 2D body: push it, or stop it and take it out of the
// simulation's dynamics.
#pragma once

#include "behaviours/movement/Force2DCalculator.h"

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody2D.h"

class Rigidbody2DHelper : public engine::Behaviour {
public:
    /// The own body when not set.
    engine::Ref<engine::Rigidbody2D> rb;
    /// Only x and y push.
    engine::Vector3 forceVector;

    /// A kinematic body becomes dynamic first.
    void AddForce(Force2DCalculator* f2dc);
    void AddForce();
    void SetRigidbody(engine::Rigidbody2D* rigidbody) { rb = rigidbody; }
    /// No velocity, no spin, and kinematic.
    void StopPhysics();

protected:
    void Start() override;
};
