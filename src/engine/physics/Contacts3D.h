// The 3D contact messages (trigger enter and exit; collision enter, stay and exit) and their dispatch.
// PhysicsWorld3D sends them after each step; Begin and End send a bare contact without points.
#pragma once

#include "engine/math/Vector.h"

#include <span>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

/// One point of a touch, seen from the receiving side: `normal` points from the other collider towards
/// this one; `separation` is negative while the shapes overlap.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;
};

/// One touch seen from the receiving side: `collider` and `rigidbody` are the other side's, `otherCollider`
/// the receiver's own (as Collision2D). `relativeVelocity` is the other side's velocity minus the
/// receiver's, as they were before the step that made the touch. Valid only during the callback.
struct Collision {
    Collider* collider = nullptr;
    Collider* otherCollider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 relativeVelocity;
    std::span<const ContactPoint> contacts;

    SceneObject* Object() const;
    int ContactCount() const { return static_cast<int>(contacts.size()); }
    /// The contact point with the largest y; the origin when there is none.
    Vector3 HighestContactPoint() const;
};

class ICollisionHandler3D {
public:
    virtual ~ICollisionHandler3D() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// After every step the touch lasts, from the step after the enter.
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    /// True to receive the messages while the behaviour is disabled (its object still active).
    virtual bool TakesContactsWhileDisabled() const { return false; }
};

/// `other` is the other side's collider.
class ITriggerHandler3D {
public:
    virtual ~ITriggerHandler3D() = default;
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual bool TakesContactsWhileDisabled() const { return false; }
};

enum class ContactPhase { Enter, Stay, Exit };

/// A contact between a and b goes to every handler, active and enabled, on each side's object, a's first.
/// It is a trigger contact when either collider is a trigger. Nothing goes to or names a side that is
/// gone or being destroyed.
class Contacts3D {
public:
    static void Begin(Collider& a, Collider& b);
    static void End(Collider& a, Collider& b);
    /// The collision as a and b each see it (toA.otherCollider is a).
    static void Collide(ContactPhase phase, const Collision& toA, const Collision& toB);
    static void Trigger(bool enter, Collider& a, Collider& b);
};

} // namespace engine
