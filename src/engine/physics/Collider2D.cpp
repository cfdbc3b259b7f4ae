/*
 * Keeps a collider's shape in two cached stages and answers geometry queries from them. LocalShape
 * rebuilds the shape and adds the offset when it is marked dirty; WorldShape carries the result
 * through the object's transform. Bounds, point and ray queries read the world stage, while
 * contact queries go to Physics2D, where the collider is registered while enabled.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Collider2D::~Collider2D() {
    // Removes the pointer whether or not OnDisable ran, so Physics2D is not left holding a
    // destroyed collider.
    Physics2D::Unregister(this);
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    MarkShapeDirty();
}

void Collider2D::MarkShapeDirty() {
    localDirty_ = true;
    // LocalShape clears the dirty flag, so WorldShape cannot rely on it; the version tells it that
    // its copy is out of date.
    ++version_;
}

float Collider2D::RadiusScale() const {
    const Vector3 s = Owner()->GetTransform()->LossyScale();
    // A circle stays a circle under uneven scale and takes the larger axis: scale (2, -3) turns
    // radius 1 into 3. The absolute value keeps mirrored objects from getting a negative radius.
    return std::max(std::fabs(s.x), std::fabs(s.y));
}

const ShapeData& Collider2D::LocalShape() const {
    if (localDirty_) {
        local_.Clear();
        BuildShape(local_);
        // The offset is added in local space, so the object's rotation and scale act on it too.
        if (offset_ != Vector2::Zero()) {
            for (auto* list : {&local_.loops, &local_.chains, &local_.rims})
                for (auto& path : *list)
                    for (auto& p : path)
                        p += offset_;
            for (auto& c : local_.circles)
                c.center += offset_;
        }
        localDirty_ = false;
    }
    return local_;
}

const ShapeData& Collider2D::WorldShape() const {
    const ShapeData& local = LocalShape();
    const Transform* t = Owner()->GetTransform();
    const Matrix4x4& m = t->LocalToWorldMatrix();
    // Both keys are needed: the version catches a changed shape, the matrix a moved, turned or
    // scaled object. The returned reference is to the cache itself, so a later call may overwrite
    // what it shows.
    if (worldVersion_ == version_ && worldFor_ == m) return world_;
    auto toWorld = [&](Vector2 p) { return Vector2(m.MultiplyPoint3x4(Vector3(p))); };
    auto copyPaths = [&](const std::vector<std::vector<Vector2>>& from,
                         std::vector<std::vector<Vector2>>& to) {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) {
            to[i].resize(from[i].size());
            std::transform(from[i].begin(), from[i].end(), to[i].begin(), toWorld);
        }
    };
    copyPaths(local.loops, world_.loops);
    copyPaths(local.chains, world_.chains);
    copyPaths(local.rims, world_.rims);
    world_.circles.resize(local.circles.size());
    const float r = RadiusScale();
    for (std::size_t i = 0; i < local.circles.size(); ++i)
        world_.circles[i] = {toWorld(local.circles[i].center), local.circles[i].radius * r};
    worldFor_ = m;
    worldVersion_ = version_;
    return world_;
}

Bounds Collider2D::GetBounds() const {
    const float z = Owner()->GetTransform()->Position().z;
    Vector2 lo, hi;
    // A shape without points gives bounds of zero size at the object's position.
    if (!WorldShape().BoundingBox(lo, hi)) {
        const Vector3 p = Owner()->GetTransform()->Position();
        return Bounds(p, Vector3::Zero());
    }
    return Bounds::FromMinMax(Vector3(lo.x, lo.y, z), Vector3(hi.x, hi.y, z));
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return IsActiveAndEnabled() && WorldShape().Contains(worldPoint);
}

Vector2 Collider2D::ClosestPoint(Vector2 worldPoint) const {
    if (!IsActiveAndEnabled()) return worldPoint;
    const ShapeData& shape = WorldShape();
    if (shape.Contains(worldPoint)) return worldPoint;
    // An inner point is its own closest point; outside, the nearest outline point is taken. With
    // no outline, or when disabled, the query point comes back unchanged.
    return shape.ClosestOnOutline(worldPoint).value_or(worldPoint);
}

std::optional<ShapeHit> Collider2D::Raycast(Vector2 origin, Vector2 unitDirection, float maxDistance) const {
    if (!IsActiveAndEnabled()) return std::nullopt;
    return WorldShape().Raycast(origin, unitDirection, maxDistance);
}

void Collider2D::OnEnable() {
    Physics2D::Register(this);
}

void Collider2D::OnDisable() {
    Physics2D::Unregister(this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    auto* p = PhysicsWorld2D::Find(GetWorld());
    // Null when no physics world is found for this collider's world.
    return p ? p->AttachedBody(this) : nullptr;
}

bool Collider2D::IsTouching(const Collider2D* other) const { return Physics2D::IsTouching(this, other); }
bool Collider2D::IsTouchingLayers(int layerMask) const { return Physics2D::IsTouchingLayers(this, layerMask); }
int Collider2D::GetContacts(std::vector<ContactPoint2D>& out) const { return Physics2D::GetContacts(this, out); }

SceneObject* Collision2D::Object() const { return collider ? collider->Owner() : nullptr; }

} // namespace engine
