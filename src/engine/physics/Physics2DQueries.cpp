// Part of Physics2D (Physics2D.h): its queries and contact reads, answered by the world's simulation.
#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {
// Null when the current world has no simulation; each query below tests for that and answers that
// nothing was found.
PhysicsWorld2D* Current() { return PhysicsWorld2D::Find(World::Current()); }
// Contact reads go to the collider's own world, which need not be the current one. A null collider
// gives null, the same as a world without a simulation.
PhysicsWorld2D* Of(const Collider2D* c) { return c ? PhysicsWorld2D::Find(c->GetWorld()) : nullptr; }
} // namespace

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto* p = Current();
    return p ? p->OverlapPoint(point, layerMask) : nullptr;
}

int Physics2D::OverlapPointAll(Vector2 point, std::vector<Collider2D*>& out, int layerMask) {
    // Cleared before the simulation is looked up, so a reused vector holds no stale colliders when
    // the answer is 0.
    out.clear();
    auto* p = Current();
    return p ? p->OverlapPointAll(point, layerMask, out) : 0;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    auto* p = Current();
    // A default RaycastHit2D has a null collider, so it converts to false like a miss.
    return p ? p->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

int Physics2D::RaycastAll(Vector2 origin, Vector2 direction, std::vector<RaycastHit2D>& out, float distance, int layerMask) {
    out.clear();
    auto* p = Current();
    return p ? p->RaycastAll(origin, direction, distance, layerMask, out) : 0;
}

// Runs the full query into a temporary vector and keeps its first entry. A caller that asks often
// can pass its own vector to OverlapCircleAll and reuse the storage.
Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    std::vector<Collider2D*> out;
    return OverlapCircleAll(center, radius, out, layerMask) ? out.front() : nullptr;
}

int Physics2D::OverlapCircleAll(Vector2 center, float radius, std::vector<Collider2D*>& out, int layerMask) {
    out.clear();
    auto* p = Current();
    return p ? p->OverlapCircleAll(center, radius, layerMask, out) : 0;
}

// Works as OverlapCircle does: the count decides whether front() may be read, since front() on an
// empty vector is undefined.
Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
    std::vector<Collider2D*> out;
    return OverlapBoxAll(center, size, angle, out, layerMask) ? out.front() : nullptr;
}

int Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, std::vector<Collider2D*>& out, int layerMask) {
    out.clear();
    auto* p = Current();
    return p ? p->OverlapBoxAll(center, size, angle, layerMask, out) : 0;
}

// A null collider gives the position back, the same answer as for a point inside a collider, so
// the result alone does not tell the two apart.
Vector2 Physics2D::ClosestPoint(Vector2 position, const Collider2D* collider) {
    return collider ? collider->ClosestPoint(position) : position;
}

int Physics2D::GetContacts(const Collider2D* collider, std::vector<ContactPoint2D>& out) {
    out.clear();
    auto* p = Of(collider);
    return p ? p->GetContacts(collider, out) : 0;
}

int Physics2D::GetContacts(const Collider2D* collider, std::vector<Collider2D*>& out) {
    out.clear();
    auto* p = Of(collider);
    return p ? p->GetContacts(collider, out) : 0;
}

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) {
    auto* p = Of(a);
    // The simulation is chosen by a alone; b is tested for null here but its world is not
    // compared.
    return p && b && p->IsTouching(a, b);
}

bool Physics2D::IsTouchingLayers(const Collider2D* collider, int layerMask) {
    auto* p = Of(collider);
    return p && p->IsTouchingLayers(collider, layerMask);
}

// Gravity and the layer matrix are project-wide, so these forward to the settings and work without
// any world.
Vector2 Physics2D::Gravity() { return Physics2DSettings::Gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { Physics2DSettings::SetGravity(gravity); }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { Physics2DSettings::IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return Physics2DSettings::GetIgnoreLayerCollision(a, b); }

} // namespace engine
