/*
 * Turns the settings of each 2D collider into the circles, loops, rims and chains of a ShapeData.
 * Setters store a cleaned value and call MarkShapeDirty, and BuildShape later reads the stored
 * fields, so a new setter that affects the shape must mark it too. Shapes are built around the
 * local origin because the base class applies the offset afterwards. The polygon also tracks
 * whether its paths were set, which decides whether Awake derives them from a sprite.
 */
#include "engine/physics/Colliders2D.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/image/Sprite.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/SpriteOutline.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Corners run counterclockwise with y up, from the lower left; the closing edge is implied. Size
// (1, 1) around the origin gives (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5).
std::vector<Vector2> RectanglePath(Vector2 center, Vector2 size) {
    const Vector2 h = size * 0.5f;
    return {center - h, {center.x + h.x, center.y - h.y}, center + h, {center.x - h.x, center.y + h.y}};
}

} // namespace

// Negative sides become 0, so the corner order of RectanglePath cannot flip.
void BoxCollider2D::SetSize(Vector2 size) {
    size_ = Vector2(std::max(size.x, 0.0f), std::max(size.y, 0.0f));
    MarkShapeDirty();
}

void BoxCollider2D::BuildShape(ShapeData& out) const {
    out.loops.push_back(RectanglePath({}, size_));
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = std::max(radius, 0.0f);
    MarkShapeDirty();
}

void CircleCollider2D::BuildShape(ShapeData& out) const {
    out.circles.push_back({{}, radius_});
}

void CapsuleCollider2D::SetSize(Vector2 size) {
    size_ = Vector2(std::max(size.x, 0.0f), std::max(size.y, 0.0f));
    MarkShapeDirty();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    direction_ = direction;
    MarkShapeDirty();
}

void CapsuleCollider2D::BuildShape(ShapeData& out) const {
    const bool vertical = direction_ == CapsuleDirection2D::Vertical;
    // The round ends take the short side; a capsule shorter along its axis is a circle.
    const float r = std::min(size_.x, size_.y) * 0.5f;
    // Distance from the middle to each cap centre. A vertical size of (0.5, 1) gives r = 0.25 and
    // half = 0.25, so circles at y = 0.25 and -0.25 with a 0.5 by 0.5 rectangle between them. A
    // vertical (2, 1) gives r = 0.5 and half = 0.
    const float half = std::max((vertical ? size_.y : size_.x) * 0.5f - r, 0.0f);
    const Vector2 axis = vertical ? Vector2(0, half) : Vector2(half, 0);
    out.circles.push_back({axis, r});
    // With no straight part the single circle at the origin is the whole shape; a second would
    // duplicate it and the rectangle would have no area.
    if (half <= 0) return;
    out.circles.push_back({-axis, r});
    out.loops.push_back(RectanglePath({}, vertical ? Vector2(2 * r, 2 * half) : Vector2(2 * half, 2 * r)));
}

void PolygonCollider2D::Awake() {
    // Paths that were set before Awake, by a setter or an earlier ShapeFromSprite, are kept, even
    // when they are empty.
    if (pathsSet_) return;
    const auto* renderer = GetComponent<SpriteRenderer>();
    ShapeFromSprite(renderer ? renderer->GetSprite().get() : nullptr);
}

void PolygonCollider2D::ShapeFromSprite(const Sprite* sprite) {
    paths_.clear();
    if (!sprite) {
        paths_.push_back(RectanglePath({}, {1, 1}));
    } else {
        paths_ = TraceSpriteOutline(*sprite);
        // A trace without any path falls back to the rectangle, so a given sprite still yields a
        // path.
        if (paths_.empty()) paths_.push_back(SpriteRectanglePath(*sprite));
    }
    pathsSet_ = true;
    MarkShapeDirty();
}

void PolygonCollider2D::SetPathCount(int count) {
    // A negative count acts as 0. Clearing all paths this way also counts as setting them, so
    // Awake will not bring the sprite outline back.
    paths_.resize(static_cast<std::size_t>(std::max(count, 0)));
    pathsSet_ = true;
    MarkShapeDirty();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    // Static, so the returned reference outlives the call.
    static const std::vector<Vector2> empty;
    if (index < 0 || index >= PathCount()) {
        // Index 0 is out of range just when there are no paths. Points() asks for it in that
        // state, so it gets the empty path without an error.
        if (index != 0) Debug::LogError("Polygon path index out of range.", this);
        return empty;
    }
    return paths_[index];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) {
        Debug::LogError("Polygon path index out of range.", this);
        return;
    }
    // Setting index 3 on a polygon with one path leaves paths 1 and 2 empty; BuildShape skips
    // those.
    if (index >= PathCount()) paths_.resize(index + 1);
    paths_[index] = std::move(points);
    pathsSet_ = true;
    MarkShapeDirty();
}

// The points must not be a part of this same path, since assign may not copy a vector from its own
// elements.
void PolygonCollider2D::CopyPath(int index, std::span<const Vector2> points) {
    if (index < 0) {
        Debug::LogError("Polygon path index out of range.", this);
        return;
    }
    if (index >= PathCount()) paths_.resize(index + 1);
    std::vector<Vector2>& path = paths_[index];
    // An unchanged path keeps the fixtures the simulation built.
    if (pathsSet_ && std::equal(path.begin(), path.end(), points.begin(), points.end())) return;
    path.assign(points.begin(), points.end());
    pathsSet_ = true;
    MarkShapeDirty();
}

// Replaces path 0 and leaves the others, such as holes, as they are.
void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    if (paths_.empty()) paths_.emplace_back();
    paths_[0] = std::move(points);
    pathsSet_ = true;
    MarkShapeDirty();
}

int PolygonCollider2D::GetTotalPointCount() const {
    int n = 0;
    for (auto& p : paths_)
        n += static_cast<int>(p.size());
    return n;
}

void PolygonCollider2D::SetOutlineOnly(bool on) {
    // Setting the same value again returns early, which spares a rebuild.
    if (on == outlineOnly_) return;
    outlineOnly_ = on;
    MarkShapeDirty();
}

void PolygonCollider2D::BuildShape(ShapeData& out) const {
    // The same points go to rims or loops depending on the mode. Empty paths are left out here but
    // keep their index in paths_.
    for (auto& p : paths_)
        if (!p.empty()) (outlineOnly_ ? out.rims : out.loops).push_back(p);
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    // A refused call leaves the previous points in place, so the chain in BuildShape has at least
    // two.
    if (points.size() < 2) {
        Debug::LogError("An edge collider needs at least two points.", this);
        return;
    }
    points_ = std::move(points);
    MarkShapeDirty();
}

void EdgeCollider2D::BuildShape(ShapeData& out) const {
    out.chains.push_back(points_);
}

} // namespace engine

ZS_REFLECT(engine::Collider2D) {
    using engine::Collider2D;
    type.Base<engine::Behaviour>()
        .SerializedProperty("IsTrigger", &Collider2D::IsTrigger, &Collider2D::SetIsTrigger)
        .SerializedProperty("Offset", &Collider2D::Offset, &Collider2D::SetOffset)
        .SerializedProperty("SharedMaterial", &Collider2D::SharedMaterial, &Collider2D::SetSharedMaterial)
        .Property("Bounds", &Collider2D::GetBounds)
        .Method("OverlapPoint", &Collider2D::OverlapPoint)
        .Method("ClosestPoint", &Collider2D::ClosestPoint);
}

ZS_REFLECT(engine::BoxCollider2D) {
    using engine::BoxCollider2D;
    type.Base<engine::Collider2D>().SerializedProperty("Size", &BoxCollider2D::Size, &BoxCollider2D::SetSize);
}

ZS_REFLECT(engine::CircleCollider2D) {
    using engine::CircleCollider2D;
    type.Base<engine::Collider2D>().SerializedProperty("Radius", &CircleCollider2D::Radius,
                                             &CircleCollider2D::SetRadius);
}

ZS_REFLECT(engine::CapsuleDirection2D) {
    type.Enum("Vertical", engine::CapsuleDirection2D::Vertical)
        .Enum("Horizontal", engine::CapsuleDirection2D::Horizontal);
}

ZS_REFLECT(engine::CapsuleCollider2D) {
    using engine::CapsuleCollider2D;
    type.Base<engine::Collider2D>()
        .SerializedProperty("Size", &CapsuleCollider2D::Size, &CapsuleCollider2D::SetSize)
        .SerializedProperty("Direction", &CapsuleCollider2D::Direction, &CapsuleCollider2D::SetDirection);
}

ZS_REFLECT(engine::PolygonCollider2D) {
    using engine::PolygonCollider2D;
    // Points covers path 0 alone; the other paths are readable through Paths, which has no setter,
    // and are changed through SetPath.
    type.Base<engine::Collider2D>()
        .Property("PathCount", &PolygonCollider2D::PathCount, &PolygonCollider2D::SetPathCount)
        .SerializedProperty("Points", &PolygonCollider2D::Points, &PolygonCollider2D::SetPoints)
        .Property("Paths", &PolygonCollider2D::Paths)
        .SerializedProperty("OutlineOnly", &PolygonCollider2D::OutlineOnly, &PolygonCollider2D::SetOutlineOnly)
        .Method("GetPath", &PolygonCollider2D::GetPath)
        .Method("SetPath", &PolygonCollider2D::SetPath)
        .Method("GetTotalPointCount", &PolygonCollider2D::GetTotalPointCount);
}

ZS_REFLECT(engine::EdgeCollider2D) {
    using engine::EdgeCollider2D;
    type.Base<engine::Collider2D>()
        .SerializedProperty("Points", &EdgeCollider2D::Points, &EdgeCollider2D::SetPoints)
        .Property("PointCount", &EdgeCollider2D::PointCount)
        .Property("EdgeCount", &EdgeCollider2D::EdgeCount);
}
