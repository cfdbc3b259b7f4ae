// What the 2D physics tells components about touches: contact points, collisions and the handler interfaces.
#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

struct ContactPoint2D {
    /// World position of the touch.
    Vector2 point;
    /// Unit normal in world space, pointing from the other collider towards this one.
    Vector2 normal;
    /// Negative when the shapes overlap, in world units.
    float separation = 0;
    /// The impulses the solver applied in the last step, in N·s.
    float normalImpulse = 0;
    float tangentImpulse = 0;
    /// Velocity of the other body's point relative to this body's, in world units per second.
    Vector2 relativeVelocity;
    Collider2D* collider = nullptr;      // this side
    Collider2D* otherCollider = nullptr; // the other side
};

/// One touch between two colliders, seen from the receiving side. `collider` and `rigidbody` name the
/// other side (the thing that was hit); `otherCollider` and `otherRigidbody` name the receiver's own.
/// Valid only during the callback.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    /// The other side's velocity minus the receiver's, world units per second; for Enter, as it was
    /// before the step resolved the impact.
    Vector2 relativeVelocity;
    const std::vector<ContactPoint2D>* contacts = nullptr;

    int ContactCount() const { return contacts ? static_cast<int>(contacts->size()) : 0; }
    const ContactPoint2D& GetContact(int index) const { return (*contacts)[static_cast<std::size_t>(index)]; }
    SceneObject* Object() const;
};

/// Implemented by behaviours that want collision messages. Every active and enabled behaviour (and a
/// disabled one on an active object that asks, TakesContactsWhileDisabled) on the
/// collider's object and on its body's object receives them, after the physics step, never inside it.
/// Objects may be destroyed inside a handler; the remaining messages skip what is gone.
class ICollisionHandler2D {
public:
    virtual ~ICollisionHandler2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    /// True to receive the messages while the behaviour is disabled (its object still active).
    virtual bool TakesContactsWhileDisabled() const { return false; }
};

/// As ICollisionHandler2D, for overlaps where either collider is a trigger; `other` is the other side.
class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual bool TakesContactsWhileDisabled() const { return false; }
};

} // namespace engine
