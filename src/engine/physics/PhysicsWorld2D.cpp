// PhysicsWorld2D: its lifetime, body and fixture sync, joints and the step. Contacts and messages are in
// PhysicsWorld2DContacts.cpp, queries in PhysicsWorld2DQueries.cpp.
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PhysicsWorld2DInternal.h"

#include "engine/core/World.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/Joints2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
using namespace physics_internal;
namespace {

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

Vector2 Scale2(const Transform* t) {
    const Vector3 s = t->LossyScale();
    return {s.x, s.y};
}

bool Near(float a, float b) { return std::fabs(a - b) <= kPoseEps * std::max(1.0f, std::fabs(a)); }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

} // namespace

PhysicsWorld2D* PhysicsWorld2D::Find(const World* world) {
    return world ? world->FindSubsystem<PhysicsWorld2D>() : nullptr;
}

PhysicsWorld2D& PhysicsWorld2D::Get(World* world) { return world->Subsystem<PhysicsWorld2D>(); }

PhysicsWorld2D::PhysicsWorld2D(World& world) : owner_(&world), listener_(std::make_unique<Listener>()) {
    world_ = std::make_unique<b2World>(B(Physics2DSettings::Gravity()));
    world_->SetContactFilter(listener_.get());
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());
    matrixVersion_ = Physics2DSettings::MatrixVersion();
    stepHook_ = world.FixedStepped.Add([this] { Step(Time::FixedDeltaTime()); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    owner_->FixedStepped.Remove(stepHook_);
    for (auto* j : joints_) j->Forget();
    for (auto* b : bodies_) b->body_ = nullptr, b->physics_ = nullptr;
    world_.reset();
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
    // A collider's own static body follows its object first, so the shapes are not baked at the old pose
    // and then moved again with the body.
    if (e.ownStatic && e.host == e.ownStatic) {
        Vector2 at;
        float turned;
        PoseOf(t, at, turned);
        e.ownStatic->SetTransform(B(at), turned);
    }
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
    for (auto& rim : shape.rims) {
        // One closed chain, counter-clockwise so that its solid side faces out; corners closer than the
        // simulation's slop are merged.
        rim_.clear();
        for (auto p : rim) {
            const b2Vec2 h = toHost(p);
            if (rim_.empty() || b2DistanceSquared(rim_.back(), h) > 4 * b2_linearSlop * b2_linearSlop) rim_.push_back(h);
        }
        while (rim_.size() > 1 && b2DistanceSquared(rim_.back(), rim_.front()) <= 4 * b2_linearSlop * b2_linearSlop) rim_.pop_back();
        if (rim_.size() < 3) continue;
        float area = 0;
        for (std::size_t p = rim_.size() - 1, q = 0; q < rim_.size(); p = q++) area += b2Cross(rim_[p], rim_[q]);
        if (area < 0) std::reverse(rim_.begin(), rim_.end());
        b2ChainShape s;
        s.CreateLoop(rim_.data(), static_cast<int32>(rim_.size()));
        add(s);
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
}

// ---- joints ----------------------------------------------------------------------------------------

void PhysicsWorld2D::AddJoint(Joint2D* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
    j->TryCreate(*this);
}

void PhysicsWorld2D::RemoveJoint(Joint2D* j) {
    j->DestroyNative(*this);
    std::erase(joints_, j);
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
    Diff();
    Dispatch();
}

} // namespace engine
