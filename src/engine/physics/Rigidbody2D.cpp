/*
 * Stores a 2D body's settings and drives the Box2D body it has while enabled and simulated.
 * Settings live in fields, so they can be made before a body exists; velocities, forces and
 * torques go straight to the body and are dropped without one. Box2D works in radians and the
 * public methods in degrees, so angles are converted on the way in and out. Calls that make Box2D
 * recompute the mass are followed by ApplyMass, which puts the set mass back. Contact queries are
 * answered by the physics world.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {
namespace {
b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
Vector2 V(b2Vec2 v) { return {v.x, v.y}; }
} // namespace

Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->RemoveBody(this);
}

void Rigidbody2D::OnEnable() {
    if (simulated_) PhysicsWorld2D::Get(GetWorld()).AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (physics_) physics_->RemoveBody(this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    // Returning when nothing changes keeps a body from being added twice. On a disabled component
    // only the flag changes, and OnEnable reads it later.
    if (simulated_ == simulated) return;
    simulated_ = simulated;
    if (!simulated && physics_) physics_->RemoveBody(this);
    else if (simulated && IsActiveAndEnabled()) PhysicsWorld2D::Get(GetWorld()).AddBody(this);
}

void Rigidbody2D::ApplyType() {
    if (!body_) return;
    // Indexed by the value of RigidbodyType2D, so the order must match that enum: Dynamic,
    // Kinematic, Static.
    static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
    body_->SetType(kTypes[static_cast<int>(type_)]);
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(drag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetFixedRotation(FreezeRotation());
    // Must come last: SetType and SetFixedRotation can make Box2D recompute the mass from the
    // fixtures, which loses the set one.
    ApplyMass();
}

// The colliders give the shape of the mass; the set mass scales it.
void Rigidbody2D::ApplyMass() {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    // Starts again from the fixtures, so repeated calls do not scale a mass that is already
    // scaled.
    body_->ResetMassData();
    b2MassData md;
    body_->GetMassData(&md);
    const float m = std::max(mass_, 1e-4f);
    float centerInertia = md.mass > 0 ? md.I - md.mass * b2Dot(md.center, md.center) : 0;
    if (md.mass > 0) centerInertia *= m / md.mass;
    else centerInertia = m * 0.1f; // no collider: a small disc
    if (customCenter_) md.center = B(center_);
    md.mass = m;
    md.I = centerInertia + m * b2Dot(md.center, md.center);
    body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    type_ = type;
    ApplyType();
}

void Rigidbody2D::SetMass(float mass) {
    // A mass that is not finite or not positive becomes 0.0001 rather than being refused, so the
    // stored mass stays above 0.
    mass_ = std::isfinite(mass) && mass > 0 ? mass : 1e-4f;
    ApplyMass();
}

float Rigidbody2D::Inertia() const {
    if (!body_) return 0;
    // GetInertia is also about the body's origin; in the example of ApplyMass this gives 15 - 6 =
    // 9.
    return body_->GetInertia() - body_->GetMass() * b2Dot(body_->GetLocalCenter(), body_->GetLocalCenter());
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    // Box2D does not apply gravity to a sleeping body, so it is woken to feel the new scale.
    if (body_) body_->SetGravityScale(scale), body_->SetAwake(true);
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetConstraints(int constraints) {
    // Drops bits outside the three flags: 12 & 7 leaves 4, kFreezeRotation. Only that flag is
    // passed to Box2D here; the position flags are just stored.
    constraints_ = constraints & kFreezeAll;
    if (body_) body_->SetFixedRotation(FreezeRotation()), ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
}

Vector2 Rigidbody2D::Velocity() const { return body_ ? V(body_->GetLinearVelocity()) : Vector2(); }
void Rigidbody2D::SetVelocity(Vector2 v) {
    if (body_) body_->SetLinearVelocity(B(v));
}
float Rigidbody2D::AngularVelocity() const { return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0; }
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::CenterOfMass() const { return body_ ? V(body_->GetLocalCenter()) : center_; }
void Rigidbody2D::SetCenterOfMass(Vector2 local) {
    // The flag marks the override, not the value, so (0, 0) can be set as a centre too.
    customCenter_ = true;
    center_ = local;
    ApplyMass();
}
Vector2 Rigidbody2D::WorldCenterOfMass() const { return body_ ? V(body_->GetWorldCenter()) : Position(); }

Vector2 Rigidbody2D::Position() const {
    return body_ ? V(body_->GetPosition()) : Vector2(Owner()->GetTransform()->Position());
}
void Rigidbody2D::SetPosition(Vector2 p) {
    // Takes in pending transform moves first, while writtenPos_ still tells them from our own.
    if (physics_) physics_->SyncTransforms();
    if (body_) body_->SetTransform(B(p), body_->GetAngle()), body_->SetAwake(true);
    Transform* t = Owner()->GetTransform();
    t->SetPosition(Vector3(p.x, p.y, t->Position().z));
    // Records what the transform now reports, so that this move is not taken for one made by other
    // code.
    writtenPos_ = Vector2(t->Position());
}
float Rigidbody2D::Rotation() const {
    if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
    // This angle lies within -180 to 180, while a Box2D angle does not wrap: after
    // SetRotation(270) it reads 270 with a body and about -90 without.
    const Vector3 r = Owner()->GetTransform()->Right();
    return std::atan2(r.y, r.x) * Mathf::Rad2Deg;
}
void Rigidbody2D::SetRotation(float degrees) {
    if (physics_) physics_->SyncTransforms();
    if (body_) body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad), body_->SetAwake(true);
    Owner()->GetTransform()->SetRotation(Quaternion::Euler(0, 0, degrees));
    const Vector3 r = Owner()->GetTransform()->Right();
    // Stored in radians and wrapped, as the transform gives it back: 270 degrees is kept as about
    // -π/2.
    writtenAngle_ = std::atan2(r.y, r.x);
}
void Rigidbody2D::MovePosition(Vector2 p) {
    // Only records the target; the pose does not change here, and a second call before the step
    // replaces the first.
    movePos_ = true;
    moveTarget_ = p;
}
void Rigidbody2D::MoveRotation(float degrees) {
    moveRot_ = true;
    moveAngle_ = degrees * Mathf::Deg2Rad;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_) return;
    // An impulse changes the velocity at once, while forces add up until the step. The true
    // argument wakes a sleeping body.
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(B(force), true);
    else body_->ApplyForceToCenter(B(force), true);
}
void Rigidbody2D::AddRelativeForce(Vector2 localForce, ForceMode2D mode) {
    // GetWorldVector turns the vector without moving it: on a body turned by 90 degrees, (1, 0)
    // becomes (0, 1).
    if (body_) AddForce(V(body_->GetWorldVector(B(localForce))), mode);
}
void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!body_) return;
    // Away from the centre of mass this also turns the body: 2 N upward at a point 3 m to its
    // right gives a torque of 6 N·m.
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulse(B(force), B(worldPoint), true);
    else body_->ApplyForce(B(force), B(worldPoint), true);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
    else body_->ApplyTorque(torque, true);
}
Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    return body_ ? V(body_->GetLinearVelocityFromWorldPoint(B(worldPoint))) : Vector2();
}
Vector2 Rigidbody2D::GetRelativePointVelocity(Vector2 localPoint) const {
    return body_ ? V(body_->GetLinearVelocityFromLocalPoint(B(localPoint))) : Vector2();
}

// Without a body this is false, so IsAwake is then true.
bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }
void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::IsTouching(const Collider2D* other) const {
    if (!physics_ || !other) return false;
    std::vector<Collider2D*> own;
    GetAttachedColliders(own);
    for (auto* c : own)
        if (physics_->IsTouching(c, other)) return true;
    return false;
}
bool Rigidbody2D::IsTouchingLayers(int layerMask) const { return physics_ && physics_->IsTouchingLayers(this, layerMask); }
int Rigidbody2D::GetContacts(std::vector<ContactPoint2D>& out) const {
    out.clear();
    return physics_ ? physics_->GetContacts(this, out) : 0;
}
int Rigidbody2D::GetAttachedColliders(std::vector<Collider2D*>& out) const {
    out.clear();
    if (!physics_) return 0;
    std::vector<Collider2D*> all;
    Owner()->GetComponentsInChildren(all);
    // A collider further down may belong to another body, so one is kept only if the world
    // attaches it to this body.
    for (auto* c : all)
        if (physics_->AttachedBody(c) == this) out.push_back(c);
    return static_cast<int>(out.size());
}

void Rigidbody2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) { material_ = std::move(material); }

} // namespace engine

ZS_REFLECT(engine::RigidbodyType2D) {
    using T = engine::RigidbodyType2D;
    type.Enum("Dynamic", T::Dynamic).Enum("Kinematic", T::Kinematic).Enum("Static", T::Static);
}

ZS_REFLECT(engine::Rigidbody2D) {
    using engine::Rigidbody2D;
    // IsKinematic is a view of BodyType; setting it to false makes the body Dynamic, even if it
    // was Static.
    type.Base<engine::Behaviour>()
        // The settings a scene gives a body are serialized, so a copy (Instantiate) keeps them.
        .SerializedProperty("BodyType", &Rigidbody2D::BodyType, &Rigidbody2D::SetBodyType)
        .Property("IsKinematic", &Rigidbody2D::IsKinematic, &Rigidbody2D::SetIsKinematic)
        .SerializedProperty("Simulated", &Rigidbody2D::Simulated, &Rigidbody2D::SetSimulated)
        .SerializedProperty("Mass", &Rigidbody2D::Mass, &Rigidbody2D::SetMass)
        .SerializedProperty("GravityScale", &Rigidbody2D::GravityScale, &Rigidbody2D::SetGravityScale)
        .SerializedProperty("Drag", &Rigidbody2D::Drag, &Rigidbody2D::SetDrag)
        .SerializedProperty("AngularDrag", &Rigidbody2D::AngularDrag, &Rigidbody2D::SetAngularDrag)
        .SerializedProperty("Constraints", &Rigidbody2D::Constraints, &Rigidbody2D::SetConstraints)
        .Property("FreezeRotation", &Rigidbody2D::FreezeRotation, &Rigidbody2D::SetFreezeRotation)
        .Property("Velocity", &Rigidbody2D::Velocity, &Rigidbody2D::SetVelocity)
        .Property("AngularVelocity", &Rigidbody2D::AngularVelocity, &Rigidbody2D::SetAngularVelocity)
        .Property("CenterOfMass", &Rigidbody2D::CenterOfMass, &Rigidbody2D::SetCenterOfMass)
        .Property("Position", &Rigidbody2D::Position, &Rigidbody2D::SetPosition)
        .Property("Rotation", &Rigidbody2D::Rotation, &Rigidbody2D::SetRotation)
        .Property("SharedMaterial", &Rigidbody2D::SharedMaterial, &Rigidbody2D::SetSharedMaterial)
        .Method("MovePosition", &Rigidbody2D::MovePosition)
        .Method("MoveRotation", &Rigidbody2D::MoveRotation)
        .Method("WakeUp", &Rigidbody2D::WakeUp)
        .Method("Sleep", &Rigidbody2D::Sleep);
}
