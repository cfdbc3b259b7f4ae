// RoadObstacle: something on the road that reacts once to the car, and goes once the back wall reaches it.
#pragma once

#include "hub/track/IFrequency.h"

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

// Combines a draw weight, a small physics interface for outside callers and the reaction to
// contacts. Two flags, hasTriggered for the car and removing_ for the back wall, let each reaction
// happen once and are independent, so an obstacle the car never met is still removed.
class RoadObstacle : public engine::Behaviour, public IFrequency, public engine::ICollisionHandler2D, public engine::ITriggerHandler2D {
public:
    static constexpr float kRemoveSeconds = 3;

    float frequency = 1;
    float initMass = 1;
    bool initUseGravity = false;
    // At 1 the car keeps its velocity; at 0 it stops.
    float carDragCoefficientMultiplier = 1;
    ZestLib::Rigidbody2DEvent onObstacleTrigger;
    bool hasTriggered = false;
    // May stay empty: the collider on the object itself is then used for the removal.
    engine::Ref<engine::Collider2D> _collider2D;

    float Frequency() const override { return frequency; }
    void Place(engine::Vector3 position, engine::Quaternion rotation);
    void UseGravity(bool on);
    // Any scale other than 0 counts as on; without a body the answer is false.
    bool GravityOn() const { return _rigidbody2D && _rigidbody2D->GravityScale() != 0; }
    void AddHorizontalForce(float f);
    void AddVerticalForce(float f);
    void AddTorque(float t);
    void DelayDestroy(float delay);
    /// The trigger step without a car.
    void TriggerManually() { Trigger(nullptr); }

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    void Touched(engine::Collider2D* other);
    void Trigger(engine::Rigidbody2D* car);
    engine::Routine DestroyAfter(float seconds);

    // Empty until Awake has run, and afterwards too if the object has no body.
    engine::Ref<engine::Rigidbody2D> _rigidbody2D;
    bool removing_ = false;
};
