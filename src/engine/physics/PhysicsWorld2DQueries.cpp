// Part of PhysicsWorld2D: point, shape and ray queries over the fixtures.
#include "engine/physics/PhysicsWorld2DInternal.h"

namespace engine {
using namespace physics_internal;
namespace {

// Stands in for an infinite distance, because a Box2D ray needs a finite end point.
constexpr float kFarRay = 1e5f;

// The trigger setting is read on each call, so a change to it applies from the next query on. The
// layer tested is that of the collider's owner.
bool Passes(const Collider2D* c, int layerMask) {
    if (!Physics2D::QueriesHitTriggers() && c->IsTrigger()) return false;
    return Physics2D::InLayerMask(c->Owner()->Layer(), layerMask);
}

float Z(const Collider2D* c) { return c->Owner()->GetTransform()->Position().z; }

} // namespace

// ---- queries ---------------------------------------------------------------------------------------

void PhysicsWorld2D::SortTopFirst(std::vector<Collider2D*>& out) const {
    // The smaller z comes first, and at equal z the higher seq. Colliders with z 0, 0, -1 and seq
    // 4, 9, 2 come out as seq 2, 9, 4. Each collider must still have an entry, since the result of
    // EntryOf is dereferenced.
    std::sort(out.begin(), out.end(), [this](const Collider2D* a, const Collider2D* b) {
        const float za = Z(a), zb = Z(b);
        if (za != zb) return za < zb;
        return EntryOf(a)->seq > EntryOf(b)->seq;
    });
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, int layerMask) {
    // queryScratch_ is overwritten by each call. OverlapPointAll sorts its result, so front() is
    // the topmost hit.
    return OverlapPointAll(point, layerMask, queryScratch_) ? queryScratch_.front() : nullptr;
}

void PhysicsWorld2D::CollidersUnder(Vector2 point, std::vector<Collider2D*>& out) const {
    out.clear();
    // Asks the colliders themselves rather than the fixtures, so it needs no SyncTransforms and
    // can stay const. Walking backwards puts later entries first, and the stable sort below keeps
    // that order among equal z.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (Passes((*it)->collider, Physics2D::kAllLayers) && (*it)->collider->OverlapPoint(point)) out.push_back((*it)->collider);
    std::stable_sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return Z(a) < Z(b); });
}

int PhysicsWorld2D::OverlapPointAll(Vector2 point, int layerMask, std::vector<Collider2D*>& out) {
    b2CircleShape dot;
    dot.m_p = B(point);
    dot.m_radius = 0;
    b2AABB box;
    // A box without size is enough to find the candidates by their bounds; TestPoint then checks
    // the actual shape.
    box.lowerBound = box.upperBound = B(point);
    out.clear();
    SyncTransforms();
    struct Q final : b2QueryCallback {
        b2Vec2 p;
        int mask;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            const Entry* e = EntryFromFixture(f);
            // A collider may own several fixtures; the search through out lists it once.
            if (e && Passes(e->collider, mask) && f->TestPoint(p) &&
                std::find(out->begin(), out->end(), e->collider) == out->end())
                out->push_back(e->collider);
            // Returning false would end the query at this fixture.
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

// The shape must already be in world coordinates, as it is tested under an identity transform.
// aabbPtr must point to a b2AABB enclosing the shape, or overlapping colliders are missed.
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
    // A negative radius counts as 0.
    s.m_radius = std::max(radius, 0.0f);
    b2AABB box;
    box.lowerBound = B(center - Vector2(s.m_radius, s.m_radius));
    box.upperBound = B(center + Vector2(s.m_radius, s.m_radius));
    return OverlapShape(s, &box, layerMask, out);
}

int PhysicsWorld2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask, std::vector<Collider2D*>& out) {
    // Half extents: size (2, 0) gives 1 and b2_linearSlop, so a flat box still forms a valid
    // polygon. The sign of the size is ignored.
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
    // Written as a negation so that a NaN distance is rejected too.
    if (dir == Vector2::Zero() || !(distance >= 0)) return 0;
    SyncTransforms();
    const float reach = std::isfinite(distance) ? distance : kFarRay;
    // The divisor for the reported fraction: a hit at 5 with distance 10 gives 0.5. For an
    // infinite or zero distance it is 0, and hits report fraction 0.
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
                // -1 makes Box2D go on as if this fixture were not there.
                if (!e || !Passes(e->collider, mask)) return -1;
                const float d = fraction * reach;
                for (std::size_t i = 0; i < out->size(); ++i) {
                    auto& h = (*out)[i];
                    if (h.collider != e->collider) continue;
                    // Entries below insideCount already hit at distance 0 and stay as they are.
                    // For the others the nearest fixture of a collider wins, since Box2D reports
                    // fixtures in no fixed order.
                    if (i >= insideCount && d < h.distance) h = {e->collider, V(point), V(normal), d, base > 0 ? d / base : 0};
                    // 1 keeps the ray at full length, so colliders farther along are still
                    // reported.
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
    // Being stable, the sort leaves the colliders around the origin in their top-first order.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return static_cast<int>(out.size());
}

RaycastHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    std::vector<RaycastHit2D> all;
    RaycastAll(origin, direction, distance, layerMask, all);
    return all.empty() ? RaycastHit2D{} : all.front();
}

} // namespace engine
