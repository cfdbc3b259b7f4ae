// Rigidbody2D: puts its object (and the colliders below it) under the 2D physics simulation.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsMaterial2D.h"

#include <memory>
#include <vector>

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld2D;
struct ContactPoint2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

/// Bit flags.
enum RigidbodyConstraints2D : int {
    kConstraintsNone = 0,
    kFreezePositionX = 1,
    kFreezePositionY = 2,
    kFreezeRotation = 4,
    kFreezePosition = 3,
    kFreezeAll = 7,
};

/// The body follows its transform when the transform is moved by code (a teleport) and writes its pose
/// back to the transform after every physics step. Angles are degrees (counter-clockwise about +z),
/// angular velocities degrees per second. Every collider on this object and below it (up to the next
/// body) is part of it. Settings take hold at once; forces act in the next step.
class Rigidbody2D : public Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    /// Whether the body takes part at all; a body that is not simulated has no contacts.
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    /// kg; the colliders' areas spread it (> 0; 1 by default).
    float Mass() const { return mass_; }
    void SetMass(float mass);
    /// Rotational inertia about the centre of mass, kg·m².
    float Inertia() const;
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Linear damping, 1/s.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    int Constraints() const { return constraints_; }
    void SetConstraints(int constraints);
    bool FreezeRotation() const { return (constraints_ & kFreezeRotation) != 0; }
    void SetFreezeRotation(bool freeze);

    /// World units per second.
    Vector2 Velocity() const;
    void SetVelocity(Vector2 v);
    /// Degrees per second.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// In the body's own frame; set it to override the one the colliders give.
    Vector2 CenterOfMass() const;
    void SetCenterOfMass(Vector2 local);
    Vector2 WorldCenterOfMass() const;

    /// The body's pose; setting it teleports (the transform follows).
    Vector2 Position() const;
    void SetPosition(Vector2 p);
    float Rotation() const;
    void SetRotation(float degrees);
    /// Moves to the pose during the next step by a one-step velocity (kinematic bodies push what they hit).
    void MovePosition(Vector2 p);
    void MoveRotation(float degrees);

    /// Force in N at the centre of mass (Force: over the step; Impulse: at once, N·s).
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vector2 localForce, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// N·m (Impulse: N·m·s); positive turns counter-clockwise.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    Vector2 GetPointVelocity(Vector2 worldPoint) const;
    Vector2 GetRelativePointVelocity(Vector2 localPoint) const;

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();

    /// From the contacts of the last step (triggers included).
    bool IsTouching(const Collider2D* other) const;
    bool IsTouchingLayers(int layerMask = ~0) const;
    /// The contact points of the last step; returns the count.
    int GetContacts(std::vector<ContactPoint2D>& out) const;
    int GetAttachedColliders(std::vector<Collider2D*>& out) const;

    /// Used by colliders of this body that have no material of their own.
    const std::shared_ptr<PhysicsMaterial2D>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

    void OnEnable() override;
    void OnDisable() override;

    /// The simulation's body while enabled, else nullptr.
    b2Body* Body() const { return body_; }

private:
    friend class PhysicsWorld2D;
    void ApplyMass();
    void ApplyType();

    PhysicsWorld2D* physics_ = nullptr;
    b2Body* body_ = nullptr;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    int constraints_ = kConstraintsNone;
    bool customCenter_ = false;
    Vector2 center_;
    std::shared_ptr<PhysicsMaterial2D> material_;
    // Pending one-step moves.
    bool movePos_ = false, moveRot_ = false;
    Vector2 moveTarget_;
    float moveAngle_ = 0;
    // The pose written to the transform, to tell code moves from our own.
    Vector2 writtenPos_;
    float writtenAngle_ = 0;
    Vector2 frozenPos_;
    int depth_ = 0;
};

} // namespace engine
