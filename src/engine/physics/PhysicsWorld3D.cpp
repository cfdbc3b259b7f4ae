/*
 * Runs a world's rigid bodies and colliders through Bullet and reports their touches. A registered
 * Rigidbody has a Host whose compound shape gathers the colliders that belong to it, while a
 * collider without a body gets a static Host of its own. A fixed step pushes changed poses and
 * pending forces into Bullet, simulates, writes the poses of active dynamic bodies back, then
 * collects the contacts and compares them with the previous step's to send messages. Adding,
 * removing or changing colliders and bodies ends in Rebuild, which remakes the compound.
 * byCollider_ and byBody_ hold plain pointers into hosts_, so they must be cleaned before or
 * together with a Host.
 */
#include "engine/physics/PhysicsWorld3D.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider3D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/transform/Transform.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Manifold points farther apart than this are near misses Bullet keeps for the next step, not touches.
constexpr float kTouchSlop = 0.005f;
constexpr float kPoseEps = 1e-5f;

btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion B(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// The tolerance grows with a beyond 1: near 1000 it is 0.01, near 0.5 it stays 1e-5. This keeps
// float rounding far from the origin from looking like a move.
bool Near(float a, float b) { return std::fabs(a - b) <= kPoseEps * std::max(1.0f, std::fabs(a)); }
bool Near(Vector3 a, Vector3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
// q and -q are the same rotation, hence the absolute value. A dot product within 1e-5 of 1 means
// the two are at most about half a degree apart.
bool Near(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) >= 1 - kPoseEps; }

// Generation 2 with index 5 gives 0x0000000200000005, so a reused index gets a different key.
// Contact pairs are ordered by this number.
std::uint64_t Key(ObjectId id) { return (static_cast<std::uint64_t>(id.generation) << 32) | id.index; }

// The shape as the simulation builds it, in the host's frame and world units.
struct ShapeKey {
    int kind = 0; // 1 box, 2 sphere, 3 capsule
    // Box: half extents. Sphere: radius in x. Capsule: radius in x, length of the middle segment
    // in y. Unused parts are 0, so Same can compare all three.
    Vector3 dims;
    Vector3 position;
    Quaternion rotation;
    bool Same(const ShapeKey& o) const {
        return kind == o.kind && Near(dims, o.dims) && Near(position, o.position) && Near(rotation, o.rotation);
    }
};

// 0 marks a collider that cannot be simulated; AddCollider keeps those out, so KeyOf and MakeShape
// do not meet them.
int KindOf(const Collider* c) {
    if (dynamic_cast<const BoxCollider*>(c)) return 1;
    if (dynamic_cast<const SphereCollider*>(c)) return 2;
    if (dynamic_cast<const CapsuleCollider*>(c)) return 3;
    return 0;
}

ShapeKey KeyOf(const Collider* c, Vector3 hostPos, Quaternion hostInverse) {
    const Transform& t = *c->Owner()->GetTransform();
    ShapeKey k;
    k.kind = KindOf(c);
    // Relative to the host, so the key stays the same when host and collider move together. With
    // an unrotated host at x 10 and a centre at x 12, the position is (2, 0, 0).
    k.position = hostInverse * (t.TransformPoint(c->Center()) - hostPos);
    k.rotation = hostInverse * t.Rotation();
    if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
        // Half extents, as btBoxShape takes them. Size (2, 4, 2) under scale (1, -1, 1) gives (1,
        // -2, 1), and the absolute values below make it (1, 2, 1).
        const Vector3 s = Vector3::Scale(box->Size(), t.LossyScale()) * 0.5f;
        k.dims = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
        k.dims = {sphere->WorldRadius(), 0, 0};
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
        k.dims = {capsule->WorldRadius(), capsule->WorldSegmentLength(), 0};
    }
    return k;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k) {
    switch (k.kind) {
    case 1: return std::make_unique<btBoxShape>(B(k.dims));
    case 2: return std::make_unique<btSphereShape>(k.dims.x);
    // btCapsuleShape takes the height between the centres of its two end spheres, without the
    // caps, and stands along y.
    default: return std::make_unique<btCapsuleShape>(k.dims.x, k.dims.y);
    }
}

} // namespace

// The order matters: the dispatcher is built from the configuration's address, so the
// configuration must come first and be destroyed last.
struct BulletParts {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
};

// Bullet's side of one body or one lone collider. rb points to compound and compound to shapes
// without owning them; members are destroyed in reverse order, so rb goes first and the shapes go
// last.
struct PhysicsWorld3D::Host {
    Rigidbody* body = nullptr;        // null: the static shape of one collider
    Collider* staticCollider = nullptr;
    SceneObject* object = nullptr;    // whose pose the host takes
    std::vector<Collider*> children;  // the compound's child i is children[i]
    // keys[i] and shapes[i] belong to children[i]; Rebuild refills both in that order.
    std::vector<ShapeKey> keys;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    // The pose last exchanged with the Transform, in either direction. SyncTransforms takes a
    // difference from it as a move made from outside the simulation.
    Vector3 writtenPos;
    Quaternion writtenRot;
    // Velocity before the step, kept for the contact messages because the solver changes it on
    // impact.
    Vector3 preVelocity;
    bool inWorld = false;
};

// Sorted by key; points[first, first + count) are its points as a sees them, pointsB the same as b does.
struct PhysicsWorld3D::Pair {
    std::uint64_t ka = 0, kb = 0;
    Ref<Collider> a, b;
    bool trigger = false;
    std::uint32_t first = 0, count = 0;
    bool Before(const Pair& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
};

PhysicsWorld3D* PhysicsWorld3D::Find(const World* world) {
    return world ? world->FindSubsystem<PhysicsWorld3D>() : nullptr;
}

// Unlike Find, this needs a world that is not null.
PhysicsWorld3D& PhysicsWorld3D::Get(World* world) { return world->Subsystem<PhysicsWorld3D>(); }

// The dynamics world keeps plain pointers to the parts, so they are made first and must outlive
// it.
PhysicsWorld3D::PhysicsWorld3D(World& world) : owner_(&world), parts_(std::make_unique<BulletParts>()) {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(&parts_->dispatcher, &parts_->broadphase, &parts_->solver,
                                                       &parts_->configuration);
    gravity_ = Physics::Gravity();
    world_->setGravity(B(gravity_));
    stepHook_ = world.FixedStepped.Add([this] { Step(Time::FixedDeltaTime()); });
}

PhysicsWorld3D::~PhysicsWorld3D() {
    // Taken off first, so that no step can be triggered on a world being torn down.
    owner_->FixedStepped.Remove(stepHook_);
    for (auto& h : hosts_) {
        if (h->inWorld) world_->removeRigidBody(h->rb.get());
        // Both pointers lead to objects about to be destroyed, while the Rigidbody may live on.
        if (h->body) h->body->body_ = nullptr, h->body->physics_ = nullptr;
    }
    // The Bullet world goes before the hosts and before parts_, which it still uses while it is
    // destroyed.
    world_.reset();
    hosts_.clear();
}

PhysicsWorld3D::Host* PhysicsWorld3D::HostOf(const Collider* c) const {
    auto it = byCollider_.find(c);
    return it == byCollider_.end() ? nullptr : it->second;
}

Rigidbody* PhysicsWorld3D::AttachedBody(const Collider* c) const {
    const Host* h = HostOf(c);
    return h ? h->body : nullptr;
}

// Colliders in leftOut_ are not counted, as they have no host.
int PhysicsWorld3D::ColliderCount() const { return static_cast<int>(byCollider_.size()); }

// Walks up from the collider's own object to the nearest Rigidbody registered here. One that has
// not been added, or was removed, is passed over in favour of a body higher up.
Rigidbody* PhysicsWorld3D::FindBodyFor(const Collider* c) const {
    for (const SceneObject* o = c->Owner(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && byBody_.contains(rb)) return rb;
    return nullptr;
}

// Returns a host with an empty compound that is not yet in Bullet's world; the caller must go on
// to Rebuild. With a null body, staticCollider must be set.
PhysicsWorld3D::Host& PhysicsWorld3D::MakeHost(Rigidbody* body, Collider* staticCollider) {
    auto h = std::make_unique<Host>();
    h->body = body;
    h->staticCollider = staticCollider;
    h->object = body ? body->Owner() : staticCollider->Owner();
    h->compound = std::make_unique<btCompoundShape>();
    const btScalar mass = body && !body->IsKinematic() ? body->Mass() : 0;
    h->rb = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, h->compound.get()));
    // childOf in CollectContacts casts this pointer back to a Host. It stays valid when hosts_
    // grows, because the list holds unique_ptrs.
    h->rb->setUserPointer(h.get());
    if (body) {
        // Restores the velocities DropHost saved, so a body taken out and added again keeps
        // moving.
        h->rb->setLinearVelocity(B(body->velocity_));
        h->rb->setAngularVelocity(B(body->angularVelocity_));
        body->body_ = h->rb.get();
        body->physics_ = this;
        byBody_[body] = h.get();
    }
    hosts_.push_back(std::move(h));
    return *hosts_.back();
}

// Destroys h. Entries of byCollider_ that lead to it are not touched here, so callers must erase
// them first.
void PhysicsWorld3D::DropHost(Host* h) {
    if (h->inWorld) world_->removeRigidBody(h->rb.get());
    if (h->body) {
        // Saved before rb is destroyed, for the next MakeHost.
        h->body->velocity_ = V(h->rb->getLinearVelocity());
        h->body->angularVelocity_ = V(h->rb->getAngularVelocity());
        h->body->body_ = nullptr;
        h->body->physics_ = nullptr;
        byBody_.erase(h->body);
    }
    std::erase_if(hosts_, [h](auto& p) { return p.get() == h; });
}

// Puts the collider into its body's compound, or a static host of its own without one.
void PhysicsWorld3D::Place(Collider* c) {
    Rigidbody* body = FindBodyFor(c);
    // A lone collider gets a host each time it is placed, so it must not have one already.
    Host* h = body ? byBody_.at(body) : &MakeHost(nullptr, c);
    h->children.push_back(c);
    byCollider_[c] = h;
    Rebuild(*h);
}

void PhysicsWorld3D::AddCollider(Collider* c) {
    // Adding a collider twice has no effect, whether it is simulated or left out.
    if (HostOf(c) || std::find(leftOut_.begin(), leftOut_.end(), c) != leftOut_.end()) return;
    if (KindOf(c) == 0) {
        leftOut_.push_back(c);
        // Ids are remembered apart from leftOut_, so a collider that is removed and added again is
        // not warned about twice.
        if (std::find(toldLeftOut_.begin(), toldLeftOut_.end(), c->Id()) != toldLeftOut_.end()) return;
        toldLeftOut_.push_back(c->Id());
        Debug::LogWarning("A " + std::string(dynamic_cast<MeshCollider*>(c) ? "mesh collider" : "collider of this kind") +
                              " is not simulated; it is left out of the 3D physics",
                          c);
        return;
    }
    Place(c);
}

void PhysicsWorld3D::RemoveCollider(Collider* c) {
    std::erase(leftOut_, c);
    Host* h = HostOf(c);
    if (!h) return;
    byCollider_.erase(c);
    // A static host exists for this one collider and goes with it; a body's host stays, even
    // without colliders.
    if (!h->body) return DropHost(h);
    std::erase(h->children, c);
    Rebuild(*h);
}

void PhysicsWorld3D::AddBody(Rigidbody* body) {
    if (byBody_.contains(body)) return;
    MakeHost(body, nullptr);
    // The host must already be in byBody_, or FindBodyFor would not find the new body. The Rebuild
    // that follows is needed when no collider moved over, since the host would otherwise never
    // enter the world.
    ReattachUnder(body->Owner());
    Rebuild(*byBody_.at(body));
}

void PhysicsWorld3D::RemoveBody(Rigidbody* body) {
    auto it = byBody_.find(body);
    if (it == byBody_.end()) return;
    Host* h = it->second;
    // Copied because DropHost destroys the host along with its list.
    const std::vector<Collider*> children = h->children;
    for (Collider* c : children) byCollider_.erase(c);
    h->children.clear();
    DropHost(h);
    // Placed only after DropHost has taken the body out of byBody_, so each collider goes to a
    // body higher up or to a static host of its own.
    for (Collider* c : children) Place(c);
}

// A body enabled at root takes the colliders below it that belonged to a body above or stood alone.
void PhysicsWorld3D::ReattachUnder(const SceneObject* root) {
    std::vector<Collider*> moving;
    for (auto& [c, h] : byCollider_) {
        if (!c->Owner()->IsChildOf(root) && c->Owner() != root) continue;
        // A collider below a nearer body still finds that body and stays where it is. The moves
        // are gathered first because RemoveCollider and Place change byCollider_, which this loop
        // walks.
        if (FindBodyFor(c) != (h->body ? h->body : nullptr)) moving.push_back(const_cast<Collider*>(c));
    }
    for (Collider* c : moving) {
        RemoveCollider(c);
        Place(c);
    }
}

// Ignored for a body that is not registered; MakeHost and Rebuild read its settings when it is
// added.
void PhysicsWorld3D::BodyChanged(Rigidbody* body) {
    if (auto it = byBody_.find(body); it != byBody_.end()) Rebuild(*it->second);
}

// Remakes the compound from the colliders' current shapes and applies the body's settings; Bullet wants a
// body out of the world while its shape or kind changes.
void PhysicsWorld3D::Rebuild(Host& h) {
    btRigidBody& rb = *h.rb;
    if (h.inWorld) world_->removeRigidBody(&rb);
    h.inWorld = false;
    const Transform& t = *h.object->GetTransform();
    const Vector3 pos = t.Position();
    const Quaternion rot = t.Rotation();
    const Quaternion inverse = Quaternion::Inverse(rot);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(h.children.size()));
    h.shapes.clear();
    h.keys.clear();
    // Starts false without children, so an empty body is not marked as a trigger.
    bool allTriggers = !h.children.empty();
    for (Collider* c : h.children) {
        h.keys.push_back(KeyOf(c, pos, inverse));
        h.shapes.push_back(MakeShape(h.keys.back()));
        compound->addChildShape(btTransform(B(h.keys.back().rotation), B(h.keys.back().position)), h.shapes.back().get());
        allTriggers = allTriggers && c->IsTrigger();
    }
    // The body is switched to the new compound before the assignment below frees the old one.
    rb.setCollisionShape(compound.get());
    h.compound = std::move(compound);

    // The old kind is cleared first, so a body that turns from kinematic to dynamic does not keep
    // its former flag.
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (allTriggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    Rigidbody* body = h.body;
    if (!body) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        rb.setMassProps(0, btVector3(0, 0, 0));
    } else if (body->IsKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(1, 1, 1);
        if (h.compound->getNumChildShapes() > 0) h.compound->calculateLocalInertia(body->Mass(), inertia);
        else inertia *= body->Mass() / 6;
        rb.setMassProps(body->Mass(), inertia);
    }
    // Set after setMassProps, which changes the static flag itself when the mass is 0 and would
    // leave a kinematic body marked static as well.
    rb.setCollisionFlags(flags);
    if (body) {
        // Bullet multiplies velocity by (1 - damping)^dt, so this form yields exp(-drag * dt).
        // Drag 1 becomes a damping of about 0.632, and a step of 0.02 keeps about 98 percent of
        // the speed.
        rb.setDamping(1 - std::exp(-body->Drag()), 1 - std::exp(-body->AngularDrag()));
        const bool gravity = body->UseGravity() && !body->IsKinematic();
        rb.setFlags(gravity ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // A kinematic body must not fall asleep, since it is moved from outside; a dynamic one is
        // woken by each rebuild and may sleep again later.
        rb.forceActivationState(body->IsKinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    const btTransform pose(B(rot), B(pos));
    rb.setWorldTransform(pose);
    // With both poses equal, Bullet does not read the rebuild as a movement of a kinematic body.
    rb.setInterpolationWorldTransform(pose);
    // The world-space inertia depends on the rotation and the mass properties, both set above.
    rb.updateInertiaTensor();
    h.writtenPos = pos;
    h.writtenRot = rot;
    // Added after the flags are final, because Bullet picks the default collision group by whether
    // the body is static or kinematic.
    world_->addRigidBody(&rb);
    // addRigidBody gives a body the world's gravity; one without gravity keeps none.
    if (body && !(body->UseGravity() && !body->IsKinematic())) rb.setGravity(btVector3(0, 0, 0));
    h.inWorld = true;
}

bool PhysicsWorld3D::ShapeChanged(const Host& h) const {
    const Transform& t = *h.object->GetTransform();
    const Vector3 pos = t.Position();
    const Quaternion inverse = Quaternion::Inverse(t.Rotation());
    // Keys are relative to the host, so plain movement of the whole object does not count; moving,
    // scaling or resizing a collider against its host does.
    for (std::size_t i = 0; i < h.children.size(); ++i)
        if (!KeyOf(h.children[i], pos, inverse).Same(h.keys[i])) return true;
    return false;
}

// Changes Bullet's side only. The Transform must be given the same pose, or the next
// SyncTransforms finds a difference from the written pose and puts the body back.
void PhysicsWorld3D::Teleport(Rigidbody* body, Vector3 position, Quaternion rotation) {
    auto it = byBody_.find(body);
    if (it == byBody_.end()) return;
    Host& h = *it->second;
    const btTransform pose(B(rotation), B(position));
    h.rb->setWorldTransform(pose);
    if (!body->IsKinematic()) h.rb->setInterpolationWorldTransform(pose);
    h.rb->activate(true);
    h.writtenPos = position;
    h.writtenRot = rotation;
}

void PhysicsWorld3D::SyncTransforms() {
    const Vector3 g = Physics::Gravity();
    if (!(g == gravity_)) {
        gravity_ = g;
        world_->setGravity(B(g));
        for (auto& h : hosts_)
            if (h->body && !h->body->IsKinematic()) h->rb->activate(true);
    }
    for (auto& hp : hosts_) {
        Host& h = *hp;
        if (ShapeChanged(h)) {
            Rebuild(h);
            // Rebuild has already taken over the current pose.
            continue;
        }
        const Transform& t = *h.object->GetTransform();
        const Vector3 pos = t.Position();
        const Quaternion rot = t.Rotation();
        if (Near(pos, h.writtenPos) && Near(rot, h.writtenRot)) continue;
        const btTransform pose(B(rot), B(pos));
        h.rb->setWorldTransform(pose);
        // A kinematic body keeps its last pose as the start of the move, so it pushes what it meets.
        if (!h.body || !h.body->IsKinematic()) h.rb->setInterpolationWorldTransform(pose);
        if (h.body) h.rb->activate(true);
        else world_->updateSingleAabb(h.rb.get());
        h.writtenPos = pos;
        h.writtenRot = rot;
    }
}

void PhysicsWorld3D::SyncBefore() {
    SyncTransforms();
    for (auto& h : hosts_) {
        Rigidbody* body = h->body;
        if (!body) continue;
        // Read before the forces are applied and the step resolves any impact.
        h->preVelocity = V(h->rb->getLinearVelocity());
        // Skipping a zero force lets a resting body stay asleep.
        if (body->force_ == Vector3::Zero()) continue;
        if (!body->IsKinematic()) {
            h->rb->applyCentralForce(B(body->force_));
            h->rb->activate(true);
        }
        // A force counts for one step; on a kinematic body it is dropped without effect.
        body->force_ = Vector3::Zero();
    }
}

void PhysicsWorld3D::SimulateOnly(float dt) {
    // One step of exactly dt; Bullet clears the forces after it.
    world_->stepSimulation(dt, 0);
    ++steps_;
}

void PhysicsWorld3D::SyncAfter() {
    for (auto& h : hosts_) {
        // Kinematic and static hosts follow their Transform, so nothing is written back for them.
        // A sleeping body has not moved.
        if (!h->body || h->body->IsKinematic() || !h->rb->isActive()) continue;
        const btTransform& pose = h->rb->getWorldTransform();
        Transform& t = *h->object->GetTransform();
        t.SetPositionAndRotation(V(pose.getOrigin()), Q(pose.getRotation()));
        // Read back from the Transform instead of copied from Bullet, as the way through parent
        // transforms may round the values. The next sync would otherwise compare against a pose
        // the Transform never held.
        h->writtenPos = t.Position();
        h->writtenRot = t.Rotation();
    }
}

// Fills the next lists only; pairs_ and the point lists keep the previous step's touches until
// DispatchContacts swaps them.
void PhysicsWorld3D::CollectContacts() {
    nextPairs_.clear();
    nextPoints_.clear();
    nextPointsB_.clear();
    struct Raw {
        std::uint64_t ka, kb;
        Collider *a, *b;
        ContactPoint seenByA, seenByB;
    };
    thread_local std::vector<Raw> raw;
    raw.clear();
    // Finds the collider behind a contact by its child index, which matches children because
    // Rebuild adds the shapes in that order. An index outside the list falls back to the first
    // child.
    auto childOf = [](const btCollisionObject* o, int index) -> Collider* {
        auto* h = static_cast<Host*>(o->getUserPointer());
        if (!h || h->children.empty()) return nullptr;
        return index >= 0 && index < static_cast<int>(h->children.size()) ? h->children[index] : h->children.front();
    };
    btDispatcher& dispatcher = *world_->getDispatcher();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // A positive distance is a gap: 0.003 still counts as a touch, 0.006 does not.
            if (p.getDistance() > kTouchSlop) continue;
            Collider* c0 = childOf(m->getBody0(), p.m_index0);
            Collider* c1 = childOf(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Each side gets the point on the other's surface, and the normal from the other towards it.
            const Vector3 normal = V(p.m_normalWorldOnB), on0 = V(p.getPositionWorldOnA()), on1 = V(p.getPositionWorldOnB());
            const float d = p.getDistance();
            std::uint64_t k0 = Key(c0->Id()), k1 = Key(c1->Id());
            const ContactPoint to0{on1, normal, c0, c1, d}, to1{on0, -normal, c1, c0, d};
            // Bullet may name the two bodies in either order, so the smaller key goes first,
            // together with its view of the point. Keys 7 and 3 are stored as (3, 7) with to1 as
            // seenByA. The same two colliders thus match from step to step.
            if (k0 < k1) raw.push_back({k0, k1, c0, c1, to0, to1});
            else raw.push_back({k1, k0, c1, c0, to1, to0});
        }
    }
    // Brings the points of a pair together, even from several manifolds, and leaves the pairs in
    // the order the merge in DispatchContacts relies on.
    std::sort(raw.begin(), raw.end(), [](const Raw& x, const Raw& y) { return x.ka != y.ka ? x.ka < y.ka : x.kb < y.kb; });
    for (const Raw& r : raw) {
        // Raw keys (1,2), (1,2), (1,5) become two pairs: first 0 with count 2, then first 2 with
        // count 1.
        if (nextPairs_.empty() || nextPairs_.back().ka != r.ka || nextPairs_.back().kb != r.kb) {
            Pair pair;
            pair.ka = r.ka, pair.kb = r.kb;
            pair.a = r.a, pair.b = r.b;
            // Kept with the pair, so the exit message follows the kind the touch had when it was
            // last collected.
            pair.trigger = r.a->IsTrigger() || r.b->IsTrigger();
            pair.first = static_cast<std::uint32_t>(nextPoints_.size());
            nextPairs_.push_back(std::move(pair));
        }
        nextPoints_.push_back(r.seenByA);
        nextPointsB_.push_back(r.seenByB);
        ++nextPairs_.back().count;
    }
}

void PhysicsWorld3D::DispatchContacts() {
    pairs_.swap(nextPairs_);
    points_.swap(nextPoints_);
    pointsB_.swap(nextPointsB_);
    // nextPairs_ now holds the previous step's pairs; walk both sorted lists.
    struct Message {
        ContactPhase phase;
        const Pair* pair;
    };
    thread_local std::vector<Message> messages;
    messages.clear();
    std::size_t i = 0, j = 0;
    // With (1,2), (1,5) now and (1,2), (3,4) before, this yields Stay for (1,2), Enter for (1,5)
    // and Exit for (3,4).
    while (i < pairs_.size() || j < nextPairs_.size()) {
        if (j == nextPairs_.size() || (i < pairs_.size() && pairs_[i].Before(nextPairs_[j]))) messages.push_back({ContactPhase::Enter, &pairs_[i++]});
        else if (i == pairs_.size() || nextPairs_[j].Before(pairs_[i])) messages.push_back({ContactPhase::Exit, &nextPairs_[j++]});
        else messages.push_back({ContactPhase::Stay, &pairs_[i++]}), ++j;
    }
    ++dispatchDepth_;
    // Messages point into pairs_ and nextPairs_, and the spans below into points_ and pointsB_, so
    // these lists must not change until the loop ends.
    for (const Message& m : messages) {
        Collider* a = m.pair->a.Get();
        Collider* b = m.pair->b.Get();
        // A collider may be gone by now, for instance one destroyed since the previous step; its
        // message is dropped.
        if (!a || !b) continue;
        if (m.pair->trigger) {
            // Trigger pairs report enter and exit, but no stay.
            if (m.phase != ContactPhase::Stay) Contacts3D::Trigger(m.phase == ContactPhase::Enter, *a, *b);
            continue;
        }
        const bool exit = m.phase == ContactPhase::Exit;
        // An exit pair comes from the previous step, and its range refers to points that were
        // swapped out, so it is sent without points.
        const auto seenByA = exit ? std::span<const ContactPoint>() : std::span<const ContactPoint>(points_).subspan(m.pair->first, m.pair->count);
        const auto seenByB = exit ? std::span<const ContactPoint>() : std::span<const ContactPoint>(pointsB_).subspan(m.pair->first, m.pair->count);
        // Looked up for each message, as the collider may have changed host since the contacts
        // were collected. Without a host or body the velocity counts as zero.
        Host* ha = HostOf(a);
        Host* hb = HostOf(b);
        const Vector3 va = ha && ha->body ? ha->preVelocity : Vector3::Zero();
        const Vector3 vb = hb && hb->body ? hb->preVelocity : Vector3::Zero();
        // Each side gets the other's velocity minus its own. If a moves at (3, 0, 0) into a static
        // b, toA carries (-3, 0, 0) and toB carries (3, 0, 0).
        const Collision toA{b, a, hb ? hb->body : nullptr, vb - va, seenByA};
        const Collision toB{a, b, ha ? ha->body : nullptr, va - vb, seenByB};
        Contacts3D::Collide(m.phase, toA, toB);
    }
    --dispatchDepth_;
}

// The order is fixed: forces and poses go in before the simulation, and the Transforms are updated
// before the messages, so receivers see the poses after the step. A dt of zero or less does
// nothing and leaves pending forces in place.
void PhysicsWorld3D::Step(float dt) {
    if (dt <= 0) return;
    SyncBefore();
    SimulateOnly(dt);
    SyncAfter();
    CollectContacts();
    DispatchContacts();
}

} // namespace engine
