/*
 * Holds a 3D body's settings and passes them to the Bullet body that represents it. Enabling
 * registers the component with its PhysicsWorld3D, and disabling or destruction takes it out
 * again; physics_ and body_ are not assigned here, as the world is a friend class. Setters store
 * the value before they pass it on, so they also work without a body. Velocity and pose are read
 * from Bullet while there is a body, otherwise from the stored fields or the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld3D.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

namespace engine {
namespace {
btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
} // namespace

Rigidbody::~Rigidbody() {
    if (physics_) physics_->RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld3D::Get(GetWorld()).AddBody(this); }

void Rigidbody::OnDisable() {
    if (physics_) physics_->RemoveBody(this);
}

// True means the caller must stop. Callers test it before they touch any state, so a refused
// vector leaves the fields, the transform and the Bullet body as they were.
bool Rigidbody::Refuse(Vector3 v, const char* what) const {
    if (Physics::IsFinite(v)) return false;
    Debug::LogError(std::string("Rigidbody of ") + Owner()->Name() + ": " + what + " that is not finite was refused", this);
    return true;
}

void Rigidbody::Apply() {
    if (physics_) physics_->BodyChanged(this);
}

void Rigidbody::SetMass(float mass) {
    // Written as !(mass > 0) so that NaN, for which the comparison is false, is refused too;
    // infinity needs the second test. The old mass stays.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Debug::LogError("Rigidbody of " + Owner()->Name() + ": a mass of " + std::to_string(mass) + " was refused; it must be above 0", this);
        return;
    }
    mass_ = mass;
    Apply();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // Force gathered while dynamic is dropped, and AddForce adds none while kinematic, so no old
    // push is left when the body becomes dynamic again.
    if (kinematic) force_ = Vector3::Zero();
    Apply();
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    Apply();
}

void Rigidbody::SetDrag(float drag) {
    // With 0 as the first argument, std::max also turns NaN into 0, because 0 < NaN is false.
    drag_ = std::max(0.0f, drag);
    Apply();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    Apply();
}

Vector3 Rigidbody::Velocity() const { return body_ ? V(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(Vector3 v) {
    if (Refuse(v, "a velocity")) return;
    velocity_ = v;
    // Bullet does not move a sleeping body, so activate is needed for the new velocity to take
    // effect. For a kinematic body the value is only stored.
    if (body_ && !kinematic_) body_->setLinearVelocity(B(v)), body_->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const { return body_ ? V(body_->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(Vector3 v) {
    if (Refuse(v, "an angular velocity")) return;
    angularVelocity_ = v;
    if (body_ && !kinematic_) body_->setAngularVelocity(B(v)), body_->activate(true);
}

Vector3 Rigidbody::Position() const {
    return body_ ? V(body_->getWorldTransform().getOrigin()) : Owner()->GetTransform()->Position();
}

void Rigidbody::SetPosition(Vector3 p) {
    if (Refuse(p, "a position")) return;
    Transform& t = *Owner()->GetTransform();
    t.SetPosition(p);
    // Teleport moves only the simulation's body, so the transform is set first and its whole pose
    // is handed on, the unchanged rotation included.
    if (physics_) physics_->Teleport(this, t.Position(), t.Rotation());
}

Quaternion Rigidbody::Rotation() const {
    if (!body_) return Owner()->GetTransform()->Rotation();
    const btQuaternion q = body_->getWorldTransform().getRotation();
    return {q.x(), q.y(), q.z(), q.w()};
}

void Rigidbody::SetRotation(Quaternion q) {
    Transform& t = *Owner()->GetTransform();
    t.SetRotation(q);
    if (physics_) physics_->Teleport(this, t.Position(), t.Rotation());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (Refuse(force, "a force")) return;
    if (kinematic_) return;
    switch (mode) {
    case ForceMode::Force: force_ += force; break;
    // Multiplying by the mass lets one sum in newtons serve both modes: 3 m/s² on 2 kg adds 6 N.
    case ForceMode::Acceleration: force_ += force * mass_; break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
        // These two modes change the velocity at once and leave force_ alone: an impulse of 10 N·s
        // on 2 kg adds 5 m/s. Without a body the change gathers in velocity_.
        const Vector3 dv = mode == ForceMode::Impulse ? force / mass_ : force;
        if (body_) body_->setLinearVelocity(body_->getLinearVelocity() + B(dv)), body_->activate(true);
        else velocity_ += dv;
        break;
    }
    }
}

bool Rigidbody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

} // namespace engine

ZS_REFLECT(engine::ForceMode) {
    using M = engine::ForceMode;
    type.Enum("Force", M::Force).Enum("Impulse", M::Impulse).Enum("Acceleration", M::Acceleration).Enum("VelocityChange", M::VelocityChange);
}

ZS_REFLECT(engine::Rigidbody) {
    using engine::Rigidbody;
    type.Base<engine::Behaviour>()
        .SerializedProperty("Mass", &Rigidbody::Mass, &Rigidbody::SetMass)
        .Property("IsKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic)
        .Property("UseGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity)
        .Property("Drag", &Rigidbody::Drag, &Rigidbody::SetDrag)
        .Property("AngularDrag", &Rigidbody::AngularDrag, &Rigidbody::SetAngularDrag)
        .Property("Velocity", &Rigidbody::Velocity, &Rigidbody::SetVelocity)
        .Property("AngularVelocity", &Rigidbody::AngularVelocity, &Rigidbody::SetAngularVelocity)
        .Property("Position", &Rigidbody::Position, &Rigidbody::SetPosition)
        .Property("Rotation", &Rigidbody::Rotation, &Rigidbody::SetRotation)
        .Property("IsSleeping", &Rigidbody::IsSleeping)
        .Method("AddForce", &Rigidbody::AddForce)
        .Method("WakeUp", &Rigidbody::WakeUp);
}
