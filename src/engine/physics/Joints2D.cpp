/*
 * Wraps Box2D joints as behaviours whose settings outlive the native joint. While a joint is
 * registered with the physics world, TryCreate looks up both bodies, places the anchors, lets the
 * subclass build its joint in Make and then calls Apply to push motor, limit and spring values.
 * Setters store the value first, then call Apply for what a live joint can take, or Rebuild for
 * what is fixed at creation. Without a native joint or a registration those calls return early, so
 * the stored value waits for the next creation.
 */
#include "engine/physics/Joints2D.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {
namespace {
b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
Vector2 V(b2Vec2 v) { return {v.x, v.y}; }
// Settings and getters use degrees while Box2D uses radians: values are multiplied by this going
// in and divided by it coming out.
constexpr float D2R = Mathf::Deg2Rad;

// The part every joint definition shares: the two bodies, their anchors and self-collision.
template <class Def>
Def Define(b2Body* a, b2Body* b, Vector2 anchorA, Vector2 anchorB, bool collide) {
    Def def;
    def.bodyA = a;
    def.bodyB = b;
    // The anchors arrive as world points, and each body stores its own in its local frame so that
    // it moves with the body.
    def.localAnchorA = a->GetLocalPoint(B(anchorA));
    def.localAnchorB = b->GetLocalPoint(B(anchorB));
    def.collideConnected = collide;
    return def;
}
} // namespace

// Covers a joint destroyed while still registered; after OnDisable physics_ is null and there is
// nothing to remove.
Joint2D::~Joint2D() {
    if (physics_) physics_->RemoveJoint(this);
}

Rigidbody2D* Joint2D::ConnectedBody() const { return connected_.Get(); }
void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connected_.Reset(body);
    Rebuild();
}
void Joint2D::SetAnchor(Vector2 local) {
    anchor_ = local;
    Rebuild();
}
void Joint2D::SetConnectedAnchor(Vector2 local) {
    connectedAnchor_ = local;
    // Cleared before the rebuild, or TryCreate would overwrite the anchor just given.
    autoConnected_ = false;
    Rebuild();
}
void Joint2D::SetAutoConfigureConnectedAnchor(bool on) {
    autoConnected_ = on;
    Rebuild();
}
void Joint2D::SetEnableCollision(bool on) {
    collide_ = on;
    Rebuild();
}

void Joint2D::OnEnable() {
    physics_ = &PhysicsWorld2D::Get(GetWorld());
    physics_->AddJoint(this);
}

void Joint2D::OnDisable() {
    if (auto* p = physics_) {
        // With the field cleared first, the joint already counts as unregistered while RemoveJoint
        // runs, and a Rebuild in that time would do nothing.
        physics_ = nullptr;
        p->RemoveJoint(this);
    }
}

// Remaking the joint measures afresh: the automatic anchor and distance, and the zero angle of
// hinge and fixed joints, come from the pose at this moment. If a body is not available, the joint
// stays without a native one until a later TryCreate succeeds.
void Joint2D::Rebuild() {
    if (!physics_) return;
    DestroyNative(*physics_);
    TryCreate(*physics_);
}

// Returns false with nothing changed when either body is not there yet or both are the same, so
// the call can be repeated later. An existing joint counts as success and is kept.
bool Joint2D::TryCreate(PhysicsWorld2D& physics) {
    if (native_) return true;
    auto* own = Owner()->GetComponent<Rigidbody2D>();
    if (!own || !own->Body()) return false;
    b2Body* a = own->Body();
    b2Body* b = nullptr;
    if (Rigidbody2D* other = connected_.Get()) {
        if (!other->Body()) return false;
        b = other->Body();
    } else {
        b = physics.GroundBody();
    }
    if (a == b) return false;
    const b2Vec2 worldA = a->GetWorldPoint(B(anchor_));
    // Puts both anchors on the same world point. With unrotated bodies at (2, 0) and (5, 1) and
    // anchor (0, 1), worldA is (2, 1) and the connected anchor becomes (-3, 0).
    if (autoConnected_) connectedAnchor_ = V(b->GetLocalPoint(worldA));
    const b2Vec2 worldB = b->GetWorldPoint(B(connectedAnchor_));
    native_ = Make(physics.Simulation(), a, b, V(worldA), V(worldB));
    if (native_) {
        native_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
        // Apply reads the joint through Native(), so it has to follow the assignment of native_.
        Apply();
    }
    return native_ != nullptr;
}

void Joint2D::DestroyNative(PhysicsWorld2D& physics) {
    if (!native_) return;
    physics.Simulation().DestroyJoint(native_);
    // DestroyJoint frees the joint, so a pointer kept here would dangle in the next Apply or
    // getter.
    native_ = nullptr;
}

// ---- wheel -----------------------------------------------------------------------------------------

b2Joint* WheelJoint2D::Make(b2World& world, b2Body* a, b2Body* b, Vector2 anchorA, Vector2 anchorB) {
    auto def = Define<b2WheelJointDef>(a, b, anchorA, anchorB, collide_);
    // The suspension axis as a unit vector in body a's frame: 90 degrees gives (0, 1), apart from
    // rounding.
    def.localAxisA = b2Vec2(std::cos(suspension_.angle * D2R), std::sin(suspension_.angle * D2R));
    return world.CreateJoint(&def);
}

void WheelJoint2D::Apply() {
    auto* j = static_cast<b2WheelJoint*>(Native());
    if (!j) return;
    float stiffness = 0, damping = 0;
    // Box2D derives both values from the masses of the two bodies, so a later change of mass has
    // no effect on the spring until the next Apply. Frequency 0 gives stiffness 0 and damping 0.
    b2LinearStiffness(stiffness, damping, std::max(suspension_.frequency, 0.0f), suspension_.dampingRatio, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(motor_.motorSpeed * D2R);
    j->SetMaxMotorTorque(std::max(motor_.maxMotorTorque, 0.0f));
    // A sleeping body is not simulated, so new motor or spring values would not show until
    // something else woke it.
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

void WheelJoint2D::SetSuspension(JointSuspension2D s) {
    // Compared before suspension_ is overwritten. The axis is set only through the joint
    // definition, so a new angle needs a new joint, while frequency and damping go to the live
    // one.
    const bool axisChanged = s.angle != suspension_.angle;
    suspension_ = s;
    if (axisChanged) Rebuild();
    else Apply();
}
void WheelJoint2D::SetMotor(JointMotor2D m) {
    motor_ = m;
    Apply();
}
void WheelJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    Apply();
}
float WheelJoint2D::JointSpeed() const {
    auto* j = static_cast<b2WheelJoint*>(Native());
    // Without a native joint the reading is 0, as in the other getters that ask Box2D.
    return j ? j->GetJointAngularSpeed() / D2R : 0;
}
float WheelJoint2D::JointTranslation() const {
    auto* j = static_cast<b2WheelJoint*>(Native());
    return j ? j->GetJointTranslation() : 0;
}

// ---- hinge -----------------------------------------------------------------------------------------

b2Joint* HingeJoint2D::Make(b2World& world, b2Body* a, b2Body* b, Vector2 anchorA, Vector2 anchorB) {
    auto def = Define<b2RevoluteJointDef>(a, b, anchorA, anchorB, collide_);
    // Makes the present relative angle the zero for JointAngle and the limits: with a at 30
    // degrees and b at 75 it stores 45 degrees, and the joint starts at 0.
    def.referenceAngle = b->GetAngle() - a->GetAngle();
    return world.CreateJoint(&def);
}

void HingeJoint2D::Apply() {
    auto* j = static_cast<b2RevoluteJoint*>(Native());
    if (!j) return;
    j->EnableMotor(useMotor_);
    j->SetMotorSpeed(motor_.motorSpeed * D2R);
    j->SetMaxMotorTorque(std::max(motor_.maxMotorTorque, 0.0f));
    j->EnableLimit(useLimits_);
    // Box2D requires lower <= upper, so a swapped pair is ordered here: min 90 and max -45 are
    // sent as -45 to 90, while limits_ keeps what was given.
    j->SetLimits(std::min(limits_.min, limits_.max) * D2R, std::max(limits_.min, limits_.max) * D2R);
    j->GetBodyA()->SetAwake(true);
}

void HingeJoint2D::SetMotor(JointMotor2D m) {
    motor_ = m;
    Apply();
}
void HingeJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    Apply();
}
void HingeJoint2D::SetLimits(JointAngleLimits2D l) {
    limits_ = l;
    Apply();
}
void HingeJoint2D::SetUseLimits(bool on) {
    useLimits_ = on;
    Apply();
}
float HingeJoint2D::JointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(Native());
    return j ? j->GetJointAngle() / D2R : 0;
}
float HingeJoint2D::JointSpeed() const {
    auto* j = static_cast<b2RevoluteJoint*>(Native());
    return j ? j->GetJointSpeed() / D2R : 0;
}

// ---- fixed -----------------------------------------------------------------------------------------

b2Joint* FixedJoint2D::Make(b2World& world, b2Body* a, b2Body* b, Vector2 anchorA, Vector2 anchorB) {
    auto def = Define<b2WeldJointDef>(a, b, anchorA, anchorB, collide_);
    def.referenceAngle = b->GetAngle() - a->GetAngle();
    return world.CreateJoint(&def);
}

void FixedJoint2D::Apply() {
    auto* j = static_cast<b2WeldJoint*>(Native());
    if (!j) return;
    float stiffness = 0, damping = 0;
    // At frequency 0 both values stay 0, which makes a weld joint hold its angle rigidly; above 0
    // only the rotation springs.
    if (frequency_ > 0) b2AngularStiffness(stiffness, damping, frequency_, damping_, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

void FixedJoint2D::SetFrequency(float hz) {
    frequency_ = std::max(hz, 0.0f);
    Apply();
}
void FixedJoint2D::SetDampingRatio(float ratio) {
    damping_ = std::clamp(ratio, 0.0f, 1.0f);
    Apply();
}

// ---- distance and spring ---------------------------------------------------------------------------

b2Joint* DistanceJoint2D::Make(b2World& world, b2Body* a, b2Body* b, Vector2 anchorA, Vector2 anchorB) {
    // The measured length replaces distance_, so Distance() reports it afterwards. The floor keeps
    // coincident anchors from giving a zero length.
    if (autoDistance_) distance_ = std::max(Vector2::Distance(anchorA, anchorB), b2_linearSlop);
    auto def = Define<b2DistanceJointDef>(a, b, anchorA, anchorB, collide_);
    def.length = distance_;
    def.minLength = distance_;
    def.maxLength = distance_;
    return world.CreateJoint(&def);
}

void DistanceJoint2D::Apply() {
    auto* j = static_cast<b2DistanceJoint*>(Native());
    if (!j) return;
    j->SetLength(distance_);
    j->SetMaxLength(distance_);
    // A lower limit of 0 lets the anchors come closer, so the joint acts as a rope instead of a
    // rod.
    j->SetMinLength(maxOnly_ ? 0.0f : distance_);
    j->SetStiffness(0);
    j->SetDamping(0);
}

void DistanceJoint2D::SetDistance(float d) {
    distance_ = std::max(d, b2_linearSlop);
    // Ends automatic mode, or the next creation would measure over the given distance.
    autoDistance_ = false;
    Apply();
}
void DistanceJoint2D::SetAutoConfigureDistance(bool on) {
    autoDistance_ = on;
    // Switching on measures the present distance; switching off keeps the last one.
    Rebuild();
}
void DistanceJoint2D::SetMaxDistanceOnly(bool on) {
    maxOnly_ = on;
    Apply();
}

// Make is inherited, so the native joint starts as a rigid rod and becomes a spring here. Its
// limits open from 0 to FLT_MAX because Box2D applies a distance joint's spring only while the
// minimum length is below the maximum.
void SpringJoint2D::Apply() {
    auto* j = static_cast<b2DistanceJoint*>(Native());
    if (!j) return;
    float stiffness = 0, damping = 0;
    // The floor of 0.001 Hz keeps a frequency of 0 a very weak spring, since stiffness 0 would
    // switch the spring off.
    b2LinearStiffness(stiffness, damping, std::max(frequency_, 1e-3f), damping_, j->GetBodyA(), j->GetBodyB());
    j->SetLength(distance_);
    j->SetMinLength(0);
    j->SetMaxLength(FLT_MAX);
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

void SpringJoint2D::SetFrequency(float hz) {
    frequency_ = std::max(hz, 0.0f);
    Apply();
}
void SpringJoint2D::SetDampingRatio(float ratio) {
    damping_ = std::clamp(ratio, 0.0f, 1.0f);
    Apply();
}

} // namespace engine

ZS_REFLECT(engine::JointMotor2D) {
    type.Field("motorSpeed", &engine::JointMotor2D::motorSpeed).Field("maxMotorTorque", &engine::JointMotor2D::maxMotorTorque);
}

ZS_REFLECT(engine::JointSuspension2D) {
    using S = engine::JointSuspension2D;
    type.Field("dampingRatio", &S::dampingRatio).Field("frequency", &S::frequency).Field("angle", &S::angle);
}

ZS_REFLECT(engine::Joint2D) {
    using engine::Joint2D;
    // Bound to the setters, so a write through reflection also rebuilds a live joint. Writing
    // ConnectedAnchor clears AutoConfigureConnectedAnchor as well, which makes the order of writes
    // matter.
    type.Base<engine::Behaviour>()
        .SerializedProperty("ConnectedBody", &Joint2D::ConnectedBody, &Joint2D::SetConnectedBody)
        .Property("Anchor", &Joint2D::Anchor, &Joint2D::SetAnchor)
        .Property("ConnectedAnchor", &Joint2D::ConnectedAnchor, &Joint2D::SetConnectedAnchor)
        .Property("AutoConfigureConnectedAnchor", &Joint2D::AutoConfigureConnectedAnchor, &Joint2D::SetAutoConfigureConnectedAnchor)
        .Property("EnableCollision", &Joint2D::EnableCollision, &Joint2D::SetEnableCollision);
}

ZS_REFLECT(engine::WheelJoint2D) {
    using engine::WheelJoint2D;
    // JointSpeed has a getter only, as it is read from the simulation.
    type.Base<engine::Joint2D>()
        .Property("Suspension", &WheelJoint2D::Suspension, &WheelJoint2D::SetSuspension)
        .Property("Motor", &WheelJoint2D::Motor, &WheelJoint2D::SetMotor)
        .SerializedProperty("UseMotor", &WheelJoint2D::UseMotor, &WheelJoint2D::SetUseMotor)
        .Property("JointSpeed", &WheelJoint2D::JointSpeed);
}

ZS_REFLECT(engine::HingeJoint2D) {
    using engine::HingeJoint2D;
    type.Base<engine::Joint2D>()
        .Property("UseMotor", &HingeJoint2D::UseMotor, &HingeJoint2D::SetUseMotor)
        .Property("UseLimits", &HingeJoint2D::UseLimits, &HingeJoint2D::SetUseLimits)
        .Property("JointAngle", &HingeJoint2D::JointAngle);
}

ZS_REFLECT(engine::FixedJoint2D) {
    using engine::FixedJoint2D;
    type.Base<engine::Joint2D>()
        .Property("Frequency", &FixedJoint2D::Frequency, &FixedJoint2D::SetFrequency)
        .Property("DampingRatio", &FixedJoint2D::DampingRatio, &FixedJoint2D::SetDampingRatio);
}

ZS_REFLECT(engine::DistanceJoint2D) {
    using engine::DistanceJoint2D;
    // Writing Distance clears AutoConfigureDistance, and setting that flag again measures over the
    // written distance.
    type.Base<engine::Joint2D>()
        .Property("Distance", &DistanceJoint2D::Distance, &DistanceJoint2D::SetDistance)
        .Property("AutoConfigureDistance", &DistanceJoint2D::AutoConfigureDistance, &DistanceJoint2D::SetAutoConfigureDistance)
        .Property("MaxDistanceOnly", &DistanceJoint2D::MaxDistanceOnly, &DistanceJoint2D::SetMaxDistanceOnly);
}

ZS_REFLECT(engine::SpringJoint2D) {
    using engine::SpringJoint2D;
    type.Base<engine::DistanceJoint2D>()
        .Property("Frequency", &SpringJoint2D::Frequency, &SpringJoint2D::SetFrequency)
        .Property("DampingRatio", &SpringJoint2D::DampingRatio, &SpringJoint2D::SetDampingRatio);
}
