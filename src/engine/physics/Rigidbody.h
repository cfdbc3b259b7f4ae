// Rigidbody: puts its object (and the 3D colliders below it) under the 3D physics simulation.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

class btRigidBody;

namespace engine {

class PhysicsWorld3D;

/// Force: N over the next step (Δv = F/m × dt); Impulse: N·s at once (Δv = J/m); Acceleration: m/s² over
/// the next step, whatever the mass; VelocityChange: m/s at once, whatever the mass.
enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

/// The body follows its transform when code moves the transform (a teleport, or for a kinematic body the
/// path it is pushed along in the next step) and, when dynamic, writes its pose back after every step.
/// Angular velocities are radians per second. Every enabled collider on this object and below it (up to
/// the next body) is part of it. A force or velocity that is not finite, or a mass that is not positive,
/// is refused with an error naming the object. A kinematic body ignores gravity and forces.
class Rigidbody : public Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    ~Rigidbody() override;

    /// kg, above 0 (1 by default).
    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool IsKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    /// Linear damping, 1/s (0 by default).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 v);

    /// The body's pose; setting it teleports (the transform follows at once).
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);

    /// At the centre of mass. Forces gathered for the next step act in that step only.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// The force gathered for the next step (N), for inspection.
    Vector3 PendingForce() const { return force_; }

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    /// The simulation's body while enabled, else nullptr.
    btRigidBody* Body() const { return body_; }

private:
    friend class PhysicsWorld3D;
    bool Refuse(Vector3 v, const char* what) const;
    void Apply();

    PhysicsWorld3D* physics_ = nullptr;
    btRigidBody* body_ = nullptr;
    float mass_ = 1;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    // Kept while there is no simulation body, handed to it when made.
    Vector3 velocity_, angularVelocity_;
    Vector3 force_;
};

} // namespace engine
