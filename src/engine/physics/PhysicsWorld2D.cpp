#include "engine/physics/PhysicsWorld2D.h"

#include "engine/core/Guard.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/Joints2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/transform/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

struct PhysicsWorld2D::Entry {
    Collider2D* collider = nullptr;
    ObjectId id;
    std::uint64_t seq = 0;
    Rigidbody2D* body = nullptr; // null: the entry's own static body
    b2Body* host = nullptr;
    b2Body* ownStatic = nullptr;
    std::vector<b2Fixture*> fixtures;
    bool built = false;
    std::uint64_t shapeVersion = 0;
    Vector2 relPos;
    float relAngle = 0;
    Vector2 scale{1, 1};
    const PhysicsMaterial2D* material = nullptr;
    std::uint64_t materialVersion = 0;
    bool trigger = false;
    int layer = 0;
};

namespace {
using PairKey = std::pair<std::uint64_t, std::uint64_t>;
}

// A touch between two colliders in one step; a is the side with the smaller key.
struct PhysicsWorld2D::Pair {
    PairKey key;
    bool trigger = false;
    Ref<Collider2D> a, b;
    Ref<Rigidbody2D> bodyA, bodyB;
    int layerA = 0, layerB = 0;
    Vector2 relativeVelocity; // b's minus a's
    std::uint32_t first = 0, count = 0; // points, seen from a
    bool operator<(const Pair& o) const { return key < o.key || (key == o.key && trigger < o.trigger); }
};

struct PhysicsWorld2D::Message {
    enum Kind { Enter, Stay, Exit } kind;
    Pair pair;
};

namespace {

constexpr float kFarRay = 1e5f;
constexpr float kPoseEps = 1e-5f;

std::vector<std::unique_ptr<PhysicsWorld2D>>& Worlds() {
    static std::vector<std::unique_ptr<PhysicsWorld2D>> worlds;
    return worlds;
}

b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
Vector2 V(b2Vec2 v) { return {v.x, v.y}; }

std::uint64_t Key(ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }

PairKey MakeKey(ObjectId a, ObjectId b) {
    std::uint64_t ka = Key(a), kb = Key(b);
    if (ka > kb) std::swap(ka, kb);
    return {ka, kb};
}

// Whether the simulation accepts the corners as a polygon (it welds near corners and needs an area).
bool ValidPiece(const std::vector<Vector2>& piece, b2Vec2* out, int& count) {
    count = 0;
    for (auto v : piece) {
        bool dup = false;
        for (int i = 0; i < count && !dup; ++i) dup = b2DistanceSquared(out[i], B(v)) < b2_linearSlop * b2_linearSlop;
        if (!dup) out[count++] = B(v);
    }
    if (count < 3) return false;
    float area = 0;
    for (int i = 0, j = count - 1; i < count; j = i++) area += b2Cross(out[j], out[i]);
    return area * 0.5f > b2_linearSlop * b2_linearSlop;
}

// The 2D pose of a transform: position and the angle of its right axis, radians.
void PoseOf(const Transform* t, Vector2& pos, float& angle) {
    pos = Vector2(t->Position());
    const Vector3 r = t->Right();
    angle = std::atan2(r.y, r.x);
}

Vector2 Scale2(const Transform* t) {
    const Vector3 s = t->LossyScale();
    return {s.x, s.y};
}

bool Near(float a, float b) { return std::fabs(a - b) <= kPoseEps * std::max(1.0f, std::fabs(a)); }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

float AngleDiff(float a, float b) { return std::remainder(a - b, 2 * Mathf::PI); }

bool Passes(const Collider2D* c, int mask) {
    if (!Physics2D::QueriesHitTriggers() && c->IsTrigger()) return false;
    const int layer = c->Owner()->Layer();
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) & (1u << layer)) != 0;
}

PhysicsWorld2D::Entry* EntryFromFixture(b2Fixture* f) {
    return reinterpret_cast<PhysicsWorld2D::Entry*>(f->GetUserData().pointer);
}

template <class H, class F>
void SendTo(SceneObject* o, F&& f) {
    if (!o) return;
    std::vector<H*> handlers;
    o->GetComponents(handlers);
    for (auto* h : handlers) {
        auto* b = dynamic_cast<Behaviour*>(h);
        if (!b) continue;
        Ref<Behaviour> alive(b);
        if (!alive || !b->IsActiveAndEnabled()) continue;
        Guarded(b, [&] { f(h); });
    }
}

} // namespace

class PhysicsWorld2D::Listener final : public b2ContactFilter, public b2ContactListener, public b2DestructionListener {
public:
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Entry* a = EntryFromFixture(fa);
        const Entry* b = EntryFromFixture(fb);
        return a && b && Physics2DSettings::LayersCollide(a->layer, b->layer);
    }
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override {
        if (oldManifold->pointCount != 0) return;
        // A new touch: keep the closing speed before the solver removes it.
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const b2Vec2 p = contact->GetManifold()->pointCount > 0 ? wm.points[0] : contact->GetFixtureA()->GetBody()->GetWorldCenter();
        const b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(p);
        const b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(p);
        const Entry* a = EntryFromFixture(contact->GetFixtureA());
        const Entry* b = EntryFromFixture(contact->GetFixtureB());
        if (!a || !b) return;
        const bool swap = Key(a->id) > Key(b->id);
        const PairKey key = MakeKey(a->id, b->id);
        const Vector2 rel = swap ? V(va - vb) : V(vb - va);
        impacts.push_back({key, rel});
    }
    void SayGoodbye(b2Joint* joint) override {
        if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->Forget();
    }
    void SayGoodbye(b2Fixture*) override {}

    std::vector<std::pair<PairKey, Vector2>> impacts;
};

PhysicsWorld2D* PhysicsWorld2D::Find(const World* world) {
    for (auto& w : Worlds())
        if (w->owner_ == world) return w.get();
    return nullptr;
}

PhysicsWorld2D& PhysicsWorld2D::Get(World* world) {
    if (auto* w = Find(world)) return *w;
    Worlds().push_back(std::unique_ptr<PhysicsWorld2D>(new PhysicsWorld2D(world)));
    return *Worlds().back();
}

PhysicsWorld2D::PhysicsWorld2D(World* world) : owner_(world), listener_(std::make_unique<Listener>()) {
    world_ = std::make_unique<b2World>(B(Physics2DSettings::Gravity()));
    world_->SetContactFilter(listener_.get());
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());
    matrixVersion_ = Physics2DSettings::MatrixVersion();
    stepHook_ = world->FixedStepped.Add([this] { Step(Time::FixedDeltaTime()); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    owner_->FixedStepped.Remove(stepHook_);
    for (auto* j : joints_) j->Forget();
    for (auto* b : bodies_) b->body_ = nullptr, b->physics_ = nullptr;
    world_.reset();
}

void PhysicsWorld2D::DropIfEmpty() {
    if (stepping_ || dispatchDepth_ > 0 || !entries_.empty() || !bodies_.empty() || !joints_.empty()) return;
    auto& list = Worlds();
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it != list.end()) list.erase(it); // deletes this
}

b2Body* PhysicsWorld2D::GroundBody() {
    if (!ground_) {
        b2BodyDef def;
        ground_ = world_->CreateBody(&def);
    }
    return ground_;
}

PhysicsWorld2D::Entry* PhysicsWorld2D::EntryOf(const Collider2D* c) const {
    auto it = byCollider_.find(c);
    return it == byCollider_.end() ? nullptr : it->second;
}

Rigidbody2D* PhysicsWorld2D::AttachedBody(const Collider2D* c) const {
    const Entry* e = EntryOf(c);
    return e ? e->body : nullptr;
}

Rigidbody2D* PhysicsWorld2D::FindBodyFor(const Collider2D* c) const {
    // The nearest enabled body above; one that is not simulated keeps its colliders out entirely.
    for (const SceneObject* o = c->Owner(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->Enabled() && !rb->IsDestroying()) return rb;
    return nullptr;
}

// ---- colliders ------------------------------------------------------------------------------------

void PhysicsWorld2D::AddCollider(Collider2D* c) {
    if (EntryOf(c)) return;
    auto e = std::make_unique<Entry>();
    e->collider = c;
    e->id = c->Id();
    e->seq = ++seq_;
    byCollider_[c] = e.get();
    entries_.push_back(std::move(e));
    Attach(*entries_.back());
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
    Entry* e = EntryOf(c);
    if (!e) return;
    ClearFixtures(*e);
    if (e->ownStatic) world_->DestroyBody(e->ownStatic);
    const ObjectId id = e->id;
    byCollider_.erase(c);
    std::erase_if(entries_, [e](auto& p) { return p.get() == e; });
    EndContactsOf(id);
    DropIfEmpty();
}

void PhysicsWorld2D::ClearFixtures(Entry& e) {
    if (e.host)
        for (auto* f : e.fixtures) e.host->DestroyFixture(f);
    e.fixtures.clear();
    e.built = false;
}

// Puts the entry's fixtures on its body, or on a static body of its own when it has none.
void PhysicsWorld2D::Attach(Entry& e) {
    ClearFixtures(e);
    e.body = FindBodyFor(e.collider);
    const Transform* t = e.collider->Owner()->GetTransform();
    if (e.body && !e.body->body_) {
        if (e.ownStatic) world_->DestroyBody(e.ownStatic);
        e.ownStatic = nullptr;
        e.host = nullptr;
        return;
    }
    if (e.body) {
        if (e.ownStatic) world_->DestroyBody(e.ownStatic);
        e.ownStatic = nullptr;
        e.host = e.body->body_;
        if (auto* rb = e.body) rb->ApplyMass();
    } else {
        Vector2 pos;
        float angle;
        PoseOf(t, pos, angle);
        if (!e.ownStatic) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = B(pos);
            def.angle = angle;
            e.ownStatic = world_->CreateBody(&def);
        } else {
            e.ownStatic->SetTransform(B(pos), angle);
        }
        e.host = e.ownStatic;
    }
    BuildFixtures(e);
}

void PhysicsWorld2D::BuildFixtures(Entry& e) {
    for (auto* f : e.fixtures) e.host->DestroyFixture(f);
    e.fixtures.clear();
    Collider2D* c = e.collider;
    const Transform* t = c->Owner()->GetTransform();
    const Matrix4x4& m = t->LocalToWorldMatrix();
    const b2Transform hostXf = e.host->GetTransform();
    auto toHost = [&](Vector2 p) { return b2MulT(hostXf, B(Vector2(m.MultiplyPoint3x4(Vector3(p))))); };

    Vector2 pos;
    float angle;
    PoseOf(t, pos, angle);
    const b2Vec2 rel = b2MulT(hostXf, B(pos));
    e.relPos = V(rel);
    e.relAngle = angle - hostXf.q.GetAngle();
    e.scale = Scale2(t);
    e.shapeVersion = c->ShapeVersion();
    e.trigger = c->IsTrigger();
    e.layer = c->Owner()->Layer();
    const std::shared_ptr<PhysicsMaterial2D>& own = c->SharedMaterial();
    const PhysicsMaterial2D* mat = own ? own.get() : (e.body && e.body->SharedMaterial() ? e.body->SharedMaterial().get() : nullptr);
    e.material = mat;
    e.materialVersion = mat ? mat->Version() : 0;

    b2FixtureDef def;
    def.density = 1;
    def.friction = mat ? mat->Friction() : PhysicsMaterial2D::kDefaultFriction;
    def.restitution = mat ? mat->Bounciness() : 0;
    def.isSensor = e.trigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&e);
    auto add = [&](const b2Shape& s) {
        def.shape = &s;
        e.fixtures.push_back(e.host->CreateFixture(&def));
    };

    const ShapeData& shape = c->LocalShape();
    const float radiusScale = std::max(std::fabs(e.scale.x), std::fabs(e.scale.y));
    for (auto& circle : shape.circles) {
        const float r = circle.radius * radiusScale;
        if (!(r > 0)) continue;
        b2CircleShape s;
        s.m_p = toHost(circle.center);
        s.m_radius = r;
        add(s);
    }
    if (!shape.loops.empty()) {
        std::vector<std::vector<Vector2>> world(shape.loops.size());
        for (std::size_t i = 0; i < shape.loops.size(); ++i)
            for (auto p : shape.loops[i]) world[i].push_back(V(toHost(p)));
        for (auto& piece : DecomposeConvex(world, b2_maxPolygonVertices)) {
            b2Vec2 pts[b2_maxPolygonVertices];
            int count = 0;
            if (!ValidPiece(piece, pts, count)) continue; // a sliver the simulation would refuse
            b2PolygonShape s;
            s.Set(pts, count);
            add(s);
        }
    }
    for (auto& chain : shape.chains)
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            const b2Vec2 a = toHost(chain[i]), b = toHost(chain[i + 1]);
            if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
            b2EdgeShape s;
            s.SetTwoSided(a, b);
            add(s);
        }
    e.built = true;
    if (e.body) e.body->ApplyMass();
}

void PhysicsWorld2D::SyncEntry(Entry& e) {
    Collider2D* c = e.collider;
    const Transform* t = c->Owner()->GetTransform();
    const std::shared_ptr<PhysicsMaterial2D>& own = c->SharedMaterial();
    const PhysicsMaterial2D* mat = own ? own.get() : (e.body && e.body->SharedMaterial() ? e.body->SharedMaterial().get() : nullptr);
    if (!e.built || e.shapeVersion != c->ShapeVersion() || !Near(Scale2(t), e.scale)) {
        BuildFixtures(e);
        return;
    }
    Vector2 pos;
    float angle;
    PoseOf(t, pos, angle);
    if (e.ownStatic) {
        const b2Transform& xf = e.ownStatic->GetTransform();
        if (!Near(V(xf.p), pos) || std::fabs(AngleDiff(xf.q.GetAngle(), angle)) > kPoseEps) e.ownStatic->SetTransform(B(pos), angle);
    } else if (c->Owner() != e.body->Owner()) {
        const b2Transform& xf = e.host->GetTransform();
        if (!Near(V(b2MulT(xf, B(pos))), e.relPos) || std::fabs(AngleDiff(angle - xf.q.GetAngle(), e.relAngle)) > kPoseEps) {
            BuildFixtures(e);
            return;
        }
    }
    if (e.trigger != c->IsTrigger()) {
        e.trigger = c->IsTrigger();
        for (auto* f : e.fixtures) f->SetSensor(e.trigger);
    }
    if (e.layer != c->Owner()->Layer()) {
        e.layer = c->Owner()->Layer();
        for (auto* f : e.fixtures) f->Refilter();
    }
    if (mat != e.material || (mat && mat->Version() != e.materialVersion)) {
        e.material = mat;
        e.materialVersion = mat ? mat->Version() : 0;
        for (auto* f : e.fixtures) {
            f->SetFriction(mat ? mat->Friction() : PhysicsMaterial2D::kDefaultFriction);
            f->SetRestitution(mat ? mat->Bounciness() : 0);
        }
        // Touching contacts keep the mix they were made with unless told; resting bodies must wake to feel it.
        e.host->SetAwake(true);
        for (b2ContactEdge* ce = e.host->GetContactList(); ce; ce = ce->next) {
            ce->contact->ResetFriction();
            ce->contact->ResetRestitution();
            ce->other->SetAwake(true);
        }
    }
}

void PhysicsWorld2D::ReattachUnder(const SceneObject* root) {
    for (auto& e : entries_)
        if (e->collider->Owner() == root || e->collider->Owner()->IsChildOf(root))
            if (FindBodyFor(e->collider) != e->body || !e->host) Attach(*e);
}

// ---- bodies ----------------------------------------------------------------------------------------

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
    if (rb->body_) return;
    const Transform* t = rb->Owner()->GetTransform();
    Vector2 pos;
    float angle;
    PoseOf(t, pos, angle);
    b2BodyDef def;
    def.position = B(pos);
    def.angle = angle;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = world_->CreateBody(&def);
    rb->physics_ = this;
    rb->writtenPos_ = pos;
    rb->writtenAngle_ = angle;
    rb->depth_ = 0;
    for (const SceneObject* o = rb->Owner()->Parent(); o; o = o->Parent()) ++rb->depth_;
    rb->ApplyType();
    bodies_.push_back(rb);
    bodiesSorted_ = false;
    ReattachUnder(rb->Owner());
    rb->ApplyMass();
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
    if (!rb->body_) return;
    std::vector<ObjectId> ended;
    for (auto& e : entries_)
        if (e->body == rb) {
            e->fixtures.clear(); // the body takes them with it
            e->host = nullptr;
            e->body = nullptr;
            e->built = false;
            ended.push_back(e->id);
        }
    world_->DestroyBody(rb->body_);
    rb->body_ = nullptr;
    rb->physics_ = nullptr;
    std::erase(bodies_, rb);
    for (auto& e : entries_)
        if (!e->host) Attach(*e);
    for (auto id : ended) EndContactsOf(id);
    DropIfEmpty();
}

// ---- joints ----------------------------------------------------------------------------------------

void PhysicsWorld2D::AddJoint(Joint2D* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
    j->TryCreate(*this);
}

void PhysicsWorld2D::RemoveJoint(Joint2D* j) {
    j->DestroyNative(*this);
    std::erase(joints_, j);
    DropIfEmpty();
}

void PhysicsWorld2D::SyncJoints() {
    for (auto* j : joints_)
        if (!j->native_) j->TryCreate(*this);
}

// ---- stepping --------------------------------------------------------------------------------------

void PhysicsWorld2D::SyncTransforms() {
    if (matrixVersion_ != Physics2DSettings::MatrixVersion()) {
        matrixVersion_ = Physics2DSettings::MatrixVersion();
        for (auto& e : entries_)
            for (auto* f : e->fixtures) f->Refilter();
    }
    world_->SetGravity(B(Physics2DSettings::Gravity()));
    for (auto* rb : bodies_) {
        Vector2 pos;
        float angle;
        PoseOf(rb->Owner()->GetTransform(), pos, angle);
        if (!Near(pos, rb->writtenPos_) || std::fabs(AngleDiff(angle, rb->writtenAngle_)) > kPoseEps) {
            rb->body_->SetTransform(B(pos), angle);
            rb->body_->SetAwake(true);
            rb->writtenPos_ = pos;
            rb->writtenAngle_ = angle;
        }
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->host) SyncEntry(*entries_[i]);
    SyncJoints();
}

void PhysicsWorld2D::WriteBack() {
    if (!bodiesSorted_) {
        std::stable_sort(bodies_.begin(), bodies_.end(), [](auto* a, auto* b) { return a->depth_ < b->depth_; });
        bodiesSorted_ = true;
    }
    for (auto* rb : bodies_) {
        b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        const Vector2 pos = V(b->GetPosition());
        const float angle = b->GetAngle();
        if (pos == rb->writtenPos_ && angle == rb->writtenAngle_) continue;
        Transform* t = rb->Owner()->GetTransform();
        const float z = t->Position().z;
        t->SetPositionAndRotation(Vector3(pos.x, pos.y, z), Quaternion::Euler(0, 0, angle * Mathf::Rad2Deg));
        // Read back what the transform holds, so float round trips are not taken for code moves.
        PoseOf(t, rb->writtenPos_, rb->writtenAngle_);
        if (!Near(rb->writtenPos_, pos) || std::fabs(AngleDiff(rb->writtenAngle_, angle)) > kPoseEps) {
            rb->writtenPos_ = pos;
            rb->writtenAngle_ = angle;
        }
    }
}

void PhysicsWorld2D::Step(float dt) {
    if (!(dt > 0)) return;
    stepping_ = true;
    SyncTransforms();
    struct Saved {
        Rigidbody2D* rb;
        b2Vec2 v;
        float w;
        bool move;
    };
    std::vector<Saved> saved;
    for (auto* rb : bodies_) {
        b2Body* b = rb->body_;
        if (rb->movePos_ || rb->moveRot_) {
            saved.push_back({rb, b->GetLinearVelocity(), b->GetAngularVelocity(), true});
            b->SetLinearVelocity(rb->movePos_ ? B((rb->moveTarget_ - V(b->GetPosition())) * (1 / dt)) : b2Vec2_zero);
            b->SetAngularVelocity(rb->moveRot_ ? AngleDiff(rb->moveAngle_, b->GetAngle()) / dt : 0);
            b->SetAwake(true);
            rb->movePos_ = rb->moveRot_ = false;
        }
        if (rb->constraints_ & kFreezePosition) {
            rb->frozenPos_ = V(b->GetPosition());
            b2Vec2 v = b->GetLinearVelocity();
            if (rb->constraints_ & kFreezePositionX) v.x = 0;
            if (rb->constraints_ & kFreezePositionY) v.y = 0;
            b->SetLinearVelocity(v);
        }
    }
    listener_->impacts.clear();
    world_->Step(dt, 8, 3);
    ++steps_;
    for (auto& s : saved) {
        s.rb->body_->SetLinearVelocity(s.v);
        s.rb->body_->SetAngularVelocity(s.w);
    }
    for (auto* rb : bodies_) {
        if (!(rb->constraints_ & kFreezePosition)) continue;
        b2Body* b = rb->body_;
        b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
        if (rb->constraints_ & kFreezePositionX) p.x = rb->frozenPos_.x, v.x = 0;
        if (rb->constraints_ & kFreezePositionY) p.y = rb->frozenPos_.y, v.y = 0;
        b->SetTransform(p, b->GetAngle());
        b->SetLinearVelocity(v);
    }
    WriteBack();
    CollectPairs();
    stepping_ = false;
    Diff();
    Dispatch();
    DropIfEmpty();
}

// ---- contacts --------------------------------------------------------------------------------------

void PhysicsWorld2D::CollectPairs() {
    nextPairs_.clear();
    nextPoints_.clear();
    auto makePair = [&](const Entry* ea, const Entry* eb, bool trigger) -> Pair& {
        if (Key(ea->id) > Key(eb->id)) std::swap(ea, eb);
        Pair p;
        p.key = MakeKey(ea->id, eb->id);
        p.trigger = trigger;
        p.a.Reset(ea->collider);
        p.b.Reset(eb->collider);
        p.bodyA.Reset(ea->body);
        p.bodyB.Reset(eb->body);
        p.layerA = ea->layer;
        p.layerB = eb->layer;
        p.first = static_cast<std::uint32_t>(nextPoints_.size());
        nextPairs_.push_back(p);
        return nextPairs_.back();
    };
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) continue;
        const Entry* ea = EntryFromFixture(fa);
        const Entry* eb = EntryFromFixture(fb);
        if (!ea || !eb) continue;
        const bool flip = Key(ea->id) > Key(eb->id);
        Pair& p = makePair(ea, eb, false);
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const b2Manifold* m = c->GetManifold();
        b2Body* ba = (flip ? fb : fa)->GetBody();
        b2Body* bb = (flip ? fa : fb)->GetBody();
        const Vector2 normal = flip ? V(wm.normal) : -V(wm.normal); // from b towards a
        for (int i = 0; i < m->pointCount; ++i) {
            ContactPoint2D cp;
            cp.point = V(wm.points[i]);
            cp.normal = normal;
            cp.separation = wm.separations[i];
            cp.normalImpulse = m->points[i].normalImpulse;
            cp.tangentImpulse = m->points[i].tangentImpulse;
            cp.relativeVelocity = V(bb->GetLinearVelocityFromWorldPoint(wm.points[i]) - ba->GetLinearVelocityFromWorldPoint(wm.points[i]));
            nextPoints_.push_back(cp);
        }
        p.count = static_cast<std::uint32_t>(nextPoints_.size()) - p.first;
        p.relativeVelocity = p.count ? nextPoints_[p.first].relativeVelocity : V(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    }
    // Our own overlap pass for triggers: the simulation makes no contact unless a dynamic body takes part.
    struct Query final : b2QueryCallback {
        const Entry* self = nullptr;
        const b2Fixture* fixture = nullptr;
        std::vector<const Entry*>* found = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            const Entry* oe = EntryFromFixture(other);
            if (!oe || oe == self || other->GetBody() == fixture->GetBody()) return true;
            if (!Physics2DSettings::LayersCollide(self->layer, oe->layer)) return true;
            if (b2TestOverlap(fixture->GetShape(), 0, other->GetShape(), 0, fixture->GetBody()->GetTransform(), other->GetBody()->GetTransform()))
                found->push_back(oe);
            return true;
        }
    } query;
    std::vector<const Entry*> found;
    query.found = &found;
    for (auto& e : entries_) {
        if (!e->trigger || !e->host || !e->host->IsEnabled()) continue;
        found.clear();
        query.self = e.get();
        for (auto* f : e->fixtures) {
            query.fixture = f;
            world_->QueryAABB(&query, f->GetAABB(0));
        }
        for (const Entry* o : found) makePair(e.get(), o, true);
    }
    // Impacts recorded as touches began give Enter its closing speed.
    for (auto& p : nextPairs_)
        if (!p.trigger)
            for (auto& [key, rel] : listener_->impacts)
                if (key == p.key) p.relativeVelocity = rel;
    // One pair per collider pair, its points together.
    std::vector<std::size_t> order(nextPairs_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return nextPairs_[x] < nextPairs_[y]; });
    std::vector<Pair> merged;
    std::vector<ContactPoint2D> points;
    for (std::size_t i : order) {
        const Pair& p = nextPairs_[i];
        const bool same = !merged.empty() && merged.back().key == p.key && merged.back().trigger == p.trigger;
        if (!same) {
            merged.push_back(p);
            merged.back().first = static_cast<std::uint32_t>(points.size());
            merged.back().count = 0;
        }
        for (std::uint32_t k = 0; k < p.count; ++k) points.push_back(nextPoints_[p.first + k]);
        merged.back().count += p.count;
    }
    nextPairs_ = std::move(merged);
    nextPoints_ = std::move(points);
}

void PhysicsWorld2D::Diff() {
    messages_.clear();
    messagePoints_.clear();
    auto push = [&](Message::Kind kind, const Pair& p, const std::vector<ContactPoint2D>& from) {
        Message m{kind, p};
        m.pair.first = static_cast<std::uint32_t>(messagePoints_.size());
        for (std::uint32_t k = 0; k < p.count; ++k) messagePoints_.push_back(from[p.first + k]);
        messages_.push_back(std::move(m));
    };
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < nextPairs_.size()) {
        if (j == nextPairs_.size() || (i < pairs_.size() && pairs_[i] < nextPairs_[j])) {
            Pair gone = pairs_[i++];
            gone.count = 0;
            push(Message::Exit, gone, points_);
        } else if (i == pairs_.size() || nextPairs_[j] < pairs_[i]) {
            push(Message::Enter, nextPairs_[j++], nextPoints_);
        } else {
            push(Message::Stay, nextPairs_[j++], nextPoints_);
            ++i;
        }
    }
    pairs_.swap(nextPairs_);
    points_.swap(nextPoints_);
}

void PhysicsWorld2D::EndContactsOf(ObjectId id) {
    // Inside a dispatch the Exits join the running list; otherwise they go out at once.
    const bool nested = dispatchDepth_ > 0;
    if (!nested) {
        messages_.clear();
        messagePoints_.clear();
    }
    bool any = false;
    for (std::size_t i = 0; i < pairs_.size();) {
        if (pairs_[i].a.Id() == id || pairs_[i].b.Id() == id) {
            Message m{Message::Exit, pairs_[i]};
            m.pair.count = 0;
            messages_.push_back(std::move(m));
            pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(i));
            any = true;
        } else {
            ++i;
        }
    }
    if (any && !nested) Dispatch();
}

void PhysicsWorld2D::Dispatch() {
    ++dispatchDepth_;
    std::vector<ContactPoint2D> contacts;
    // Read by index: handlers that end contacts append their Exits here.
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        const Message m = messages_[i];
        const Pair& p = m.pair;
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = (side == 0 ? p.a : p.b).Get();
            Collider2D* other = (side == 0 ? p.b : p.a).Get();
            Rigidbody2D* selfBody = (side == 0 ? p.bodyA : p.bodyB).Get();
            Rigidbody2D* otherBody = (side == 0 ? p.bodyB : p.bodyA).Get();
            SceneObject* targets[2] = {self ? self->Owner() : nullptr, selfBody ? selfBody->Owner() : nullptr};
            if (targets[1] == targets[0]) targets[1] = nullptr;
            if (!targets[0] && !targets[1]) continue;
            if (p.trigger) {
                for (SceneObject* o : targets)
                    SendTo<ITriggerHandler2D>(o, [&](ITriggerHandler2D* h) {
                        if (m.kind == Message::Enter) h->OnTriggerEnter2D(other);
                        else if (m.kind == Message::Stay) h->OnTriggerStay2D(other);
                        else h->OnTriggerExit2D(other);
                    });
                continue;
            }
            contacts.clear();
            for (std::uint32_t k = 0; k < p.count; ++k) {
                ContactPoint2D cp = messagePoints_[p.first + k];
                if (side == 1) cp.normal = -cp.normal, cp.relativeVelocity = -cp.relativeVelocity;
                cp.collider = self;
                cp.otherCollider = other;
                contacts.push_back(cp);
            }
            Collision2D col;
            col.collider = other;
            col.otherCollider = self;
            col.rigidbody = otherBody;
            col.otherRigidbody = selfBody;
            col.relativeVelocity = side == 0 ? p.relativeVelocity : -p.relativeVelocity;
            col.contacts = &contacts;
            for (SceneObject* o : targets)
                SendTo<ICollisionHandler2D>(o, [&](ICollisionHandler2D* h) {
                    if (m.kind == Message::Enter) h->OnCollisionEnter2D(col);
                    else if (m.kind == Message::Stay) h->OnCollisionStay2D(col);
                    else h->OnCollisionExit2D(col);
                });
        }
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0) {
        messages_.clear();
        messagePoints_.clear();
    }
}

// ---- contact reads ---------------------------------------------------------------------------------

bool PhysicsWorld2D::IsTouching(const Collider2D* a, const Collider2D* b) const {
    for (auto& p : pairs_)
        if ((p.a.Get() == a && p.b.Get() == b) || (p.a.Get() == b && p.b.Get() == a)) return true;
    return false;
}

bool PhysicsWorld2D::IsTouchingLayers(const Collider2D* c, int mask) const {
    for (auto& p : pairs_) {
        if (p.a.Get() == c && (static_cast<unsigned>(mask) & (1u << p.layerB))) return true;
        if (p.b.Get() == c && (static_cast<unsigned>(mask) & (1u << p.layerA))) return true;
    }
    return false;
}

bool PhysicsWorld2D::IsTouchingLayers(const Rigidbody2D* body, int mask) const {
    for (auto& p : pairs_) {
        if (p.bodyA.Get() == body && (static_cast<unsigned>(mask) & (1u << p.layerB))) return true;
        if (p.bodyB.Get() == body && (static_cast<unsigned>(mask) & (1u << p.layerA))) return true;
    }
    return false;
}

int PhysicsWorld2D::GetContacts(const Collider2D* c, std::vector<ContactPoint2D>& out) const {
    out.clear();
    for (auto& p : pairs_) {
        const bool isA = p.a.Get() == c;
        if (p.trigger || (!isA && p.b.Get() != c)) continue;
        for (std::uint32_t k = 0; k < p.count; ++k) {
            ContactPoint2D cp = points_[p.first + k];
            if (!isA) cp.normal = -cp.normal, cp.relativeVelocity = -cp.relativeVelocity;
            cp.collider = const_cast<Collider2D*>(c);
            cp.otherCollider = (isA ? p.b : p.a).Get();
            out.push_back(cp);
        }
    }
    return static_cast<int>(out.size());
}

int PhysicsWorld2D::GetContacts(const Rigidbody2D* body, std::vector<ContactPoint2D>& out) const {
    out.clear();
    std::vector<ContactPoint2D> one;
    for (auto& e : entries_)
        if (e->body == body) {
            GetContacts(e->collider, one);
            out.insert(out.end(), one.begin(), one.end());
        }
    return static_cast<int>(out.size());
}

int PhysicsWorld2D::GetContacts(const Collider2D* c, std::vector<Collider2D*>& out) const {
    out.clear();
    for (auto& p : pairs_) {
        if (p.a.Get() == c && p.b) out.push_back(p.b.Get());
        else if (p.b.Get() == c && p.a) out.push_back(p.a.Get());
    }
    return static_cast<int>(out.size());
}

// ---- queries ---------------------------------------------------------------------------------------

void PhysicsWorld2D::SortTopFirst(std::vector<Collider2D*>& out) const {
    std::sort(out.begin(), out.end(), [this](const Collider2D* a, const Collider2D* b) {
        const float za = a->Owner()->GetTransform()->Position().z, zb = b->Owner()->GetTransform()->Position().z;
        if (za != zb) return za < zb;
        return EntryOf(a)->seq > EntryOf(b)->seq;
    });
}

int PhysicsWorld2D::OverlapPointAll(Vector2 point, int layerMask, std::vector<Collider2D*>& out) {
    b2CircleShape dot;
    dot.m_p = B(point);
    dot.m_radius = 0;
    b2AABB box;
    box.lowerBound = box.upperBound = B(point);
    out.clear();
    SyncTransforms();
    struct Q final : b2QueryCallback {
        b2Vec2 p;
        int mask;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            const Entry* e = EntryFromFixture(f);
            if (e && Passes(e->collider, mask) && f->TestPoint(p) &&
                std::find(out->begin(), out->end(), e->collider) == out->end())
                out->push_back(e->collider);
            return true;
        }
    } q;
    q.p = B(point);
    q.mask = layerMask;
    q.out = &out;
    world_->QueryAABB(&q, box);
    SortTopFirst(out);
    return static_cast<int>(out.size());
}

template <class Shape>
int PhysicsWorld2D::OverlapShape(const Shape& shape, const void* aabbPtr, int layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    SyncTransforms();
    struct Q final : b2QueryCallback {
        const b2Shape* shape;
        int mask;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            const Entry* e = EntryFromFixture(f);
            if (!e || !Passes(e->collider, mask) || std::find(out->begin(), out->end(), e->collider) != out->end()) return true;
            if (b2TestOverlap(shape, 0, f->GetShape(), 0, b2Transform(b2Vec2_zero, b2Rot(0)), f->GetBody()->GetTransform()))
                out->push_back(e->collider);
            return true;
        }
    } q;
    q.shape = &shape;
    q.mask = layerMask;
    q.out = &out;
    world_->QueryAABB(&q, *static_cast<const b2AABB*>(aabbPtr));
    SortTopFirst(out);
    return static_cast<int>(out.size());
}

int PhysicsWorld2D::OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out) {
    b2CircleShape s;
    s.m_p = B(center);
    s.m_radius = std::max(radius, 0.0f);
    b2AABB box;
    box.lowerBound = B(center - Vector2(s.m_radius, s.m_radius));
    box.upperBound = B(center + Vector2(s.m_radius, s.m_radius));
    return OverlapShape(s, &box, layerMask, out);
}

int PhysicsWorld2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask, std::vector<Collider2D*>& out) {
    const Vector2 h(std::max(std::fabs(size.x) * 0.5f, b2_linearSlop), std::max(std::fabs(size.y) * 0.5f, b2_linearSlop));
    b2PolygonShape s;
    s.SetAsBox(h.x, h.y, B(center), angle * Mathf::Deg2Rad);
    b2AABB box;
    s.ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
    return OverlapShape(s, &box, layerMask, out);
}

int PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask, std::vector<RaycastHit2D>& out) {
    out.clear();
    const Vector2 dir = direction.Normalized();
    if (dir == Vector2::Zero() || !(distance >= 0)) return 0;
    SyncTransforms();
    const float reach = std::isfinite(distance) ? distance : kFarRay;
    const float fractionBase = std::isfinite(distance) && distance > 0 ? distance : 0;
    // Colliders holding the origin are hit at once, facing back along the ray.
    std::vector<Collider2D*> inside;
    OverlapPointAll(origin, layerMask, inside);
    for (auto* c : inside) out.push_back({c, origin, -dir, 0, 0});
    if (reach > 0) {
        struct Q final : b2RayCastCallback {
            int mask;
            std::vector<RaycastHit2D>* out;
            float reach, base;
            std::size_t insideCount;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
                const Entry* e = EntryFromFixture(f);
                if (!e || !Passes(e->collider, mask)) return -1;
                const float d = fraction * reach;
                for (std::size_t i = 0; i < out->size(); ++i) {
                    auto& h = (*out)[i];
                    if (h.collider != e->collider) continue;
                    if (i >= insideCount && d < h.distance) h = {e->collider, V(point), V(normal), d, base > 0 ? d / base : 0};
                    return 1;
                }
                out->push_back({e->collider, V(point), V(normal), d, base > 0 ? d / base : 0});
                return 1;
            }
        } q;
        q.mask = layerMask;
        q.out = &out;
        q.reach = reach;
        q.base = fractionBase;
        q.insideCount = out.size();
        world_->RayCast(&q, B(origin), B(origin + dir * reach));
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return static_cast<int>(out.size());
}

RaycastHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    std::vector<RaycastHit2D> all;
    RaycastAll(origin, direction, distance, layerMask, all);
    return all.empty() ? RaycastHit2D{} : all.front();
}

} // namespace engine
