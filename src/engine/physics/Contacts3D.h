// The 3D contact messages (trigger and collision, enter and exit) and their dispatch. No 3D simulation
// raises them yet; a 3D physics step calls Contacts3D after it, as the 2D world sends its own.
#pragma once

namespace engine {

class Collider;
class SceneObject;

/// One touch seen from the receiving side: `collider` is the other side, `otherCollider` the receiver's
/// own (as Collision2D). Valid only during the callback.
struct Collision {
    Collider* collider = nullptr;
    Collider* otherCollider = nullptr;
    SceneObject* Object() const;
};

class ICollisionHandler3D {
public:
    virtual ~ICollisionHandler3D() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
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

/// A contact between a and b goes to every handler, active and enabled, on each side's object, a's first.
/// It is a trigger contact when either collider is a trigger.
class Contacts3D {
public:
    static void Begin(Collider& a, Collider& b);
    static void End(Collider& a, Collider& b);
};

} // namespace engine
