/*
 * Keeps a list of the enabled 3D colliders of a world and answers ray queries from it. OnEnable
 * enters a collider in this list and in PhysicsWorld3D; OnDisable and the destructor take it out
 * of both. The Physics3D queries walk the list, filter by enabled state and layer, and call the
 * shape's own Raycast, which works from the current Transform rather than a stored world shape.
 * The sphere and capsule formulas need a ray direction of unit length, because they leave its
 * squared length out of the quadratic.
 */
#include "engine/physics/Collider3D.h"

#include "engine/core/World.h"
#include "engine/physics/MouseMessages.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld3D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The enabled 3D colliders of one world, in enabling order.
struct Colliders3D {
    explicit Colliders3D(World&) {}
    std::vector<Collider*> items;
};

// Does nothing without a world, a list or an entry, so the destructor can repeat what OnDisable
// has already done.
void Remove(Collider* c) {
    World* world = c->GetWorld();
    if (!world) return;
    if (auto* list = world->FindSubsystem<Colliders3D>()) std::erase(list->items, c);
}

// Slab test in the box's own frame; the distance is measured back in world units.
std::optional<RaycastHit> RayBox(const Ray& ray, Vector3 min, Vector3 max, const Transform& t, float maxDistance) {
    const Matrix4x4& toLocal = t.WorldToLocalMatrix();
    // The direction is not normalized after the transform, so a parameter along the local ray
    // means the same point on the world ray, even under scale.
    const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin), d = toLocal.MultiplyVector(ray.direction);
    // Starting enter at 0 ignores crossings behind the origin; a box wholly behind gives a
    // negative exit and so a miss.
    float enter = 0, exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by almost zero. It misses when it runs
        // outside them, and otherwise the pair sets no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < min[i] || o[i] > max[i]) return std::nullopt;
            continue;
        }
        // Where the ray crosses the two faces of this axis. For a unit box and a ray from (0, 0,
        // -3) along +z, z gives 2.5 and 3.5, so the ray enters at 2.5 with the normal on -z.
        float a = (min[i] - o[i]) / d[i], b = (max[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            axis = i;
            sign = d[i] > 0 ? -1.0f : 1.0f;
        }
        exit = std::min(exit, b);
        if (enter > exit) return std::nullopt;
    }
    const Vector3 localPoint = o + d * enter;
    RaycastHit hit;
    hit.point = t.TransformPoint(localPoint);
    hit.distance = (hit.point - ray.origin).Magnitude();
    if (hit.distance > maxDistance) return std::nullopt;
    Vector3 n;
    if (axis >= 0) n[axis] = sign;
    // No axis was recorded when the ray starts inside or on the box, as enter stayed 0; the normal
    // then faces back along the ray.
    hit.normal = axis >= 0 ? t.TransformDirection(n).Normalized() : -ray.direction;
    return hit;
}

// The nearest hit of the ray on the sphere, or nullopt; a ray starting inside is left to the caller.
std::optional<float> RaySphere(const Ray& ray, Vector3 c, float r) {
    const Vector3 m = ray.origin - c;
    const float b = Vector3::Dot(m, ray.direction), cc = m.SqrMagnitude() - r * r, disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    // The smaller root is the entry point. It is negative when the sphere lies behind the origin
    // or the origin is inside.
    const float t = -b - std::sqrt(disc);
    if (t < 0) return std::nullopt;
    return t;
}

// Projects p on the segment and clamps to its ends. A segment of zero length gives a, which avoids
// dividing by zero.
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    const float t = len2 > 0 ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

} // namespace

// Leaves both registries here too, so neither keeps a pointer to a destroyed collider.
Collider::~Collider() {
    Remove(this);
    if (auto* physics = PhysicsWorld3D::Find(GetWorld())) physics->RemoveCollider(this);
}

// Needs a world, which is dereferenced unchecked. Calls must alternate with OnDisable: a second
// one in a row would list the collider twice, and RaycastAll would report it twice.
void Collider::OnEnable() {
    World* world = GetWorld();
    world->Subsystem<Colliders3D>().items.push_back(this);
    MouseMessages::Ensure(*world);
    PhysicsWorld3D::Get(world).AddCollider(this);
}

void Collider::OnDisable() {
    Remove(this);
    if (auto* physics = PhysicsWorld3D::Find(GetWorld())) physics->RemoveCollider(this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    auto* physics = PhysicsWorld3D::Find(GetWorld());
    return physics ? physics->AttachedBody(this) : nullptr;
}

Bounds BoxCollider::GetBounds() const {
    const Transform& t = *Owner()->GetTransform();
    const Vector3 half = size_ * 0.5f, c = Center();
    Bounds b(t.TransformPoint(c), Vector3::Zero());
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the signs, so i = 5 is the corner (+x, -y, +z). All eight are
        // needed because a rotated box can reach furthest at any of them.
        const Vector3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        b.Encapsulate(t.TransformPoint(c + corner));
    }
    return b;
}

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Vector3 half = size_ * 0.5f;
    auto hit = RayBox(ray, Center() - half, Center() + half, *Owner()->GetTransform(), maxDistance);
    // RayBox leaves the collider null, and a RaycastHit without one counts as no hit, so it must
    // be filled in here.
    if (hit) hit->collider = const_cast<BoxCollider*>(this);
    return hit;
}

Vector3 SphereCollider::WorldCenter() const {
    return Owner()->GetTransform()->TransformPoint(Center());
}

float SphereCollider::WorldRadius() const {
    const Vector3 s = Owner()->GetTransform()->LossyScale();
    // Absolute values keep the radius positive under mirroring: radius 0.5 with scale (1, -3, 2)
    // gives 1.5.
    return radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::GetBounds() const {
    const float r = WorldRadius();
    return Bounds(WorldCenter(), Vector3(r, r, r) * 2.0f);
}

std::optional<RaycastHit> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Vector3 c = WorldCenter(), m = ray.origin - c;
    const float r = WorldRadius(), b = Vector3::Dot(m, ray.direction), cc = m.SqrMagnitude() - r * r;
    RaycastHit hit;
    hit.collider = const_cast<SphereCollider*>(this);
    if (cc <= 0) { // starts inside
        hit.point = ray.origin;
        hit.normal = -ray.direction;
        return hit;
    }
    const float disc = b * b - cc;
    // Outside the sphere, b > 0 means the ray points away from the centre. From (0, 0, -3) along
    // +z towards radius 0.5 at the origin, b = -3, cc = 8.75 and disc = 0.25, so the distance is
    // 2.5.
    if (b > 0 || disc < 0) return std::nullopt;
    hit.distance = -b - std::sqrt(disc);
    if (hit.distance > maxDistance) return std::nullopt;
    hit.point = ray.GetPoint(hit.distance);
    hit.normal = r > 0 ? (hit.point - c) / r : -ray.direction;
    return hit;
}

float CapsuleCollider::WorldRadius() const {
    const Vector3 s = Owner()->GetTransform()->LossyScale();
    return radius_ * std::max(std::fabs(s.x), std::fabs(s.z));
}

float CapsuleCollider::WorldSegmentLength() const {
    const float sy = std::fabs(Owner()->GetTransform()->LossyScale().y);
    // Height 2 and radius 0.5 at scale 1 leave 1 between the cap centres. With y scale 0.25 the
    // result would be negative, so it becomes 0 and the capsule acts as a sphere.
    return std::max(0.0f, height_ * sy - 2 * WorldRadius());
}

Bounds CapsuleCollider::GetBounds() const {
    const Transform& t = *Owner()->GetTransform();
    const float r = WorldRadius(), half = WorldSegmentLength() * 0.5f;
    const Vector3 c = t.TransformPoint(Center()), up = t.Up() * half;
    // The box around both cap spheres also holds the side between them.
    Bounds b(c + up, Vector3(r, r, r) * 2.0f);
    b.Encapsulate(Bounds(c - up, Vector3(r, r, r) * 2.0f));
    return b;
}

std::optional<RaycastHit> CapsuleCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Transform& t = *Owner()->GetTransform();
    const float r = WorldRadius();
    const Vector3 c = t.TransformPoint(Center()), up = t.Up() * (WorldSegmentLength() * 0.5f);
    const Vector3 pa = c - up, pb = c + up;
    RaycastHit hit;
    hit.collider = const_cast<CapsuleCollider*>(this);
    // This test must come first: RaySphere reports no hit from inside, and the far cap could then
    // be taken for the entry.
    if ((ray.origin - ClosestOnSegment(ray.origin, pa, pb)).SqrMagnitude() <= r * r) {
        hit.point = ray.origin;
        hit.normal = -ray.direction;
        return hit;
    }
    // The union of the side cylinder and the two cap spheres.
    std::optional<float> best;
    auto take = [&](std::optional<float> d) {
        if (d && (!best || *d < *best)) best = d;
    };
    take(RaySphere(ray, pa, r));
    take(RaySphere(ray, pb, r));
    const Vector3 ba = pb - pa, oa = ray.origin - pa;
    const float baba = ba.SqrMagnitude(), bard = Vector3::Dot(ba, ray.direction), baoa = Vector3::Dot(ba, oa);
    // Near zero when the ray runs along the axis or the segment has no length; the caps alone then
    // decide.
    const float a = baba - bard * bard;
    if (a > 1e-12f) {
        const float b = baba * Vector3::Dot(ray.direction, oa) - baoa * bard;
        const float cc = baba * oa.SqrMagnitude() - baoa * baoa - r * r * baba, h = b * b - a * cc;
        if (h >= 0) {
            // y is the hit's position along the axis times the segment length, so 0 to baba spans
            // the side and hits beyond it belong to the caps. With radius 0.5, segment (0, -0.5,
            // 0) to (0, 0.5, 0) and a ray from (-3, 0, 0) along +x, b = -3, cc = 8.75 and h = 0.25
            // give d = 2.5 and y = 0.5.
            const float d = (-b - std::sqrt(h)) / a, y = baoa + d * bard;
            if (d >= 0 && y > 0 && y < baba) take(d);
        }
    }
    if (!best || *best > maxDistance) return std::nullopt;
    hit.distance = *best;
    hit.point = ray.GetPoint(*best);
    // Pointing away from the nearest axis point gives the right normal on both the side and the
    // caps.
    const Vector3 n = hit.point - ClosestOnSegment(hit.point, pa, pb);
    hit.normal = n.SqrMagnitude() > 0 ? n.Normalized() : -ray.direction;
    return hit;
}

Bounds MeshCollider::GetBounds() const {
    // A box of zero size at the object's position; the centre offset is not applied.
    return Bounds(Owner()->GetTransform()->Position(), Vector3::Zero());
}

RaycastHit Physics3D::Raycast(const World* world, const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit best;
    auto* list = world ? world->FindSubsystem<Colliders3D>() : nullptr;
    if (!list) return best;
    for (Collider* c : list->items) {
        if (!c->IsActiveAndEnabled() || !Physics2D::InLayerMask(c->Owner()->Layer(), layerMask)) continue;
        // The strict comparison lets the collider enabled first win a tie.
        if (auto hit = c->Raycast(ray, maxDistance); hit && (!best || hit->distance < best.distance)) best = *hit;
    }
    return best;
}

RaycastHit Physics3D::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return Raycast(World::Current(), ray, maxDistance, layerMask);
}

int Physics3D::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, int layerMask) {
    out.clear();
    const World* world = World::Current();
    auto* list = world ? world->FindSubsystem<Colliders3D>() : nullptr;
    if (!list) return 0;
    for (Collider* c : list->items)
        if (c->IsActiveAndEnabled() && Physics2D::InLayerMask(c->Owner()->Layer(), layerMask))
            if (auto hit = c->Raycast(ray, maxDistance)) out.push_back(*hit);
    // A stable sort keeps hits at equal distance in enabling order.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(out.size());
}

bool Physics3D::HasColliders(const World* world) {
    auto* list = world ? world->FindSubsystem<Colliders3D>() : nullptr;
    return list && !list->items.empty();
}

} // namespace engine

ZS_REFLECT(engine::RaycastHit) {
    using engine::RaycastHit;
    type.Field("collider", &RaycastHit::collider)
        .Field("point", &RaycastHit::point)
        .Field("normal", &RaycastHit::normal)
        .Field("distance", &RaycastHit::distance);
}

ZS_REFLECT(engine::Collider) {
    using engine::Collider;
    // Bounds and AttachedRigidbody have a getter alone, as both are worked out on request.
    type.Base<engine::Behaviour>()
        .Property("IsTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger)
        .Property("Center", &Collider::Center, &Collider::SetCenter)
        .Property("Bounds", &Collider::GetBounds)
        .Property("AttachedRigidbody", &Collider::AttachedRigidbody);
}

ZS_REFLECT(engine::BoxCollider) {
    using engine::BoxCollider;
    type.Base<engine::Collider>().SerializedProperty("Size", &BoxCollider::Size, &BoxCollider::SetSize);
}

ZS_REFLECT(engine::SphereCollider) {
    using engine::SphereCollider;
    type.Base<engine::Collider>().Property("Radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
}

ZS_REFLECT(engine::CapsuleCollider) {
    using engine::CapsuleCollider;
    type.Base<engine::Collider>()
        .Property("Radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Property("Height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight);
}

ZS_REFLECT(engine::MeshCollider) { type.Base<engine::Collider>(); }
