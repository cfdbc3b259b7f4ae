// Part of PhysicsWorld2D: the contacts of a step, the messages they send, and the contact reads.
#include "engine/physics/PhysicsWorld2DInternal.h"

#include "engine/physics/HandlerMessages.h"
#include "engine/physics/Joints2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
using namespace physics_internal;

bool PhysicsWorld2D::Listener::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Entry* a = EntryFromFixture(fa);
    const Entry* b = EntryFromFixture(fb);
    return a && b && Physics2DSettings::LayersCollide(a->layer, b->layer);
}

void PhysicsWorld2D::Listener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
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

void PhysicsWorld2D::Listener::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->Forget();
}

// ---- contacts --------------------------------------------------------------------------------------

// The touches of the step just taken, in four phases; each fills nextPairs_ and nextPoints_ further.
void PhysicsWorld2D::CollectPairs() {
    nextPairs_.clear();
    nextPoints_.clear();
    CollectTouches();
    CollectTriggerOverlaps();
    ApplyImpacts();
    MergePairs();
}

PhysicsWorld2D::Pair& PhysicsWorld2D::AddPair(const Entry* ea, const Entry* eb, bool trigger) {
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
}

// The simulation's touching contacts between solid fixtures, with their points.
void PhysicsWorld2D::CollectTouches() {
    for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) continue;
        const Entry* ea = EntryFromFixture(fa);
        const Entry* eb = EntryFromFixture(fb);
        if (!ea || !eb) continue;
        const bool flip = Key(ea->id) > Key(eb->id);
        Pair& p = AddPair(ea, eb, false);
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
}

// Our own overlap pass for triggers: the simulation makes no contact unless a dynamic body takes part.
void PhysicsWorld2D::CollectTriggerOverlaps() {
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
        for (const Entry* o : found) AddPair(e.get(), o, true);
    }
}

// Impacts recorded as touches began give Enter its closing speed.
void PhysicsWorld2D::ApplyImpacts() {
    for (auto& p : nextPairs_)
        if (!p.trigger)
            for (auto& [key, rel] : listener_->impacts)
                if (key == p.key) p.relativeVelocity = rel;
}

// One pair per collider pair, its points together, in pair order.
void PhysicsWorld2D::MergePairs() {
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
                    SendToHandlers<ITriggerHandler2D>(o, [&](ITriggerHandler2D* h) {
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
                SendToHandlers<ICollisionHandler2D>(o, [&](ICollisionHandler2D* h) {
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
        if (p.a.Get() == c && Physics2D::InLayerMask(p.layerB, mask)) return true;
        if (p.b.Get() == c && Physics2D::InLayerMask(p.layerA, mask)) return true;
    }
    return false;
}

bool PhysicsWorld2D::IsTouchingLayers(const Rigidbody2D* body, int mask) const {
    for (auto& p : pairs_) {
        if (p.bodyA.Get() == body && Physics2D::InLayerMask(p.layerB, mask)) return true;
        if (p.bodyB.Get() == body && Physics2D::InLayerMask(p.layerA, mask)) return true;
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

} // namespace engine
