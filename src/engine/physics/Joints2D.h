// The 2D joints: wheel, hinge, fixed, distance and spring, each between its object's body and another.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

/// Speeds in degrees per second, torques in N·m.
struct JointMotor2D {
    float motorSpeed = 0;
    float maxMotorTorque = 10000;
};

/// How a wheel's suspension springs along its axis: frequency in Hz, damping ratio 0..1, and the axis
/// as an angle in degrees in the body's frame (90: straight up).
struct JointSuspension2D {
    float dampingRatio = 0.7f;
    float frequency = 2;
    float angle = 90;
};

/// In degrees, relative to the pose when the joint was made.
struct JointAngleLimits2D {
    float min = 0;
    float max = 359;
};

/// Joins the body on its own object to `connectedBody`, or to a fixed point of the world when that is
/// empty. The joint exists while both bodies are simulated; it is rebuilt when a body comes back.
/// Anchors are in each body's own frame. Changes to motors and springs act at once; changes to anchors,
/// bodies and collision rebuild the joint.
class Joint2D : public Behaviour {
public:
    ~Joint2D() override;

    Rigidbody2D* ConnectedBody() const;
    void SetConnectedBody(Rigidbody2D* body);
    Vector2 Anchor() const { return anchor_; }
    void SetAnchor(Vector2 local);
    /// When the connected body is empty: a world point.
    Vector2 ConnectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 local);
    /// Places the connected anchor over the anchor when the joint is made (on by default).
    bool AutoConfigureConnectedAnchor() const { return autoConnected_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    /// Whether the two joined bodies still collide with each other (off by default).
    bool EnableCollision() const { return collide_; }
    void SetEnableCollision(bool on);

    b2Joint* Native() const { return native_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual b2Joint* Make(b2World& world, b2Body* a, b2Body* b, Vector2 worldAnchorA, Vector2 worldAnchorB) = 0;
    /// Pushes the live settings (motor, spring) to the native joint.
    virtual void Apply() {}
    void Rebuild();
    bool collide_ = false;

private:
    friend class PhysicsWorld2D;
    bool TryCreate(PhysicsWorld2D& physics);
    void DestroyNative(PhysicsWorld2D& physics);
    void Forget() { native_ = nullptr; }

    Ref<Rigidbody2D> connected_;
    Vector2 anchor_, connectedAnchor_;
    bool autoConnected_ = true;
    b2Joint* native_ = nullptr;
    PhysicsWorld2D* physics_ = nullptr;
};

/// A wheel on a sprung axis with an optional motor. The wheel is the connected body.
class WheelJoint2D : public Joint2D {
public:
    JointSuspension2D Suspension() const { return suspension_; }
    void SetSuspension(JointSuspension2D s);
    JointMotor2D Motor() const { return motor_; }
    void SetMotor(JointMotor2D m);
    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    /// Degrees per second of the wheel relative to the body.
    float JointSpeed() const;
    /// Along the axis, world units.
    float JointTranslation() const;

protected:
    b2Joint* Make(b2World& world, b2Body* a, b2Body* b, Vector2 anchorA, Vector2 anchorB) override;
    void Apply() override;

private:
    JointSuspension2D suspension_;
    JointMotor2D motor_;
    bool useMotor_ = true;
};

/// A pin about the anchor, with optional motor and angle limits.
class HingeJoint2D : public Joint2D {
public:
    JointMotor2D Motor() const { return motor_; }
    void SetMotor(JointMotor2D m);
    bool UseMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    JointAngleLimits2D Limits() const { return limits_; }
    void SetLimits(JointAngleLimits2D l);
    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    /// Degrees, relative to the pose when the joint was made.
    float JointAngle() const;
    float JointSpeed() const;

protected:
    b2Joint* Make(b2World& world, b2Body* a, b2Body* b, Vector2 anchorA, Vector2 anchorB) override;
    void Apply() override;

private:
    JointMotor2D motor_;
    JointAngleLimits2D limits_;
    bool useMotor_ = false, useLimits_ = false;
};

/// Holds the two bodies in their relative pose; frequency 0 is rigid, else it springs (Hz).
class FixedJoint2D : public Joint2D {
public:
    float Frequency() const { return frequency_; }
    void SetFrequency(float hz);
    float DampingRatio() const { return damping_; }
    void SetDampingRatio(float ratio);

protected:
    b2Joint* Make(b2World& world, b2Body* a, b2Body* b, Vector2 anchorA, Vector2 anchorB) override;
    void Apply() override;

private:
    float frequency_ = 0, damping_ = 0;
};

/// Keeps the anchors `distance` apart (or at most that far, with maxDistanceOnly), rigidly.
class DistanceJoint2D : public Joint2D {
public:
    float Distance() const { return distance_; }
    void SetDistance(float d);
    /// Takes the anchors' distance when the joint is made (on by default).
    bool AutoConfigureDistance() const { return autoDistance_; }
    void SetAutoConfigureDistance(bool on);
    bool MaxDistanceOnly() const { return maxOnly_; }
    void SetMaxDistanceOnly(bool on);

protected:
    b2Joint* Make(b2World& world, b2Body* a, b2Body* b, Vector2 anchorA, Vector2 anchorB) override;
    void Apply() override;
    float distance_ = 1;
    bool autoDistance_ = true, maxOnly_ = false;
};

/// A damped spring of rest length `distance` between the anchors.
class SpringJoint2D : public DistanceJoint2D {
public:
    float Frequency() const { return frequency_; }
    void SetFrequency(float hz);
    float DampingRatio() const { return damping_; }
    void SetDampingRatio(float ratio);

protected:
    void Apply() override;

private:
    float frequency_ = 1, damping_ = 0;
};

} // namespace engine
