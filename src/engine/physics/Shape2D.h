// Shape data of 2D colliders: closed loops, open chains and circles, with point, closest-point and ray
// queries.
#pragma once
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include <optional>
#include <vector>

namespace engine {

struct Circle2D {
    Vector2 center;
    float radius = 0;
};

/// A ray crossing, as a distance along a unit direction and the surface normal there.
struct ShapeHit {
    float distance = 0;
    Vector2 point;
    Vector2 normal;
};

/// The geometry a collider stands for. Loops are closed and filled by the even-odd rule, so an inner
/// loop is a hole; chains are open lines with no inside; rims are closed lines with no inside, solid from
/// their outside only (a closed chain: one piece to build, however many points). This is the form a
/// simulation backend takes.
struct ShapeData {
    std::vector<std::vector<Vector2>> loops;
    std::vector<std::vector<Vector2>> chains;
    std::vector<std::vector<Vector2>> rims;
    std::vector<Circle2D> circles;

    void Clear();
    bool Empty() const { return loops.empty() && chains.empty() && rims.empty() && circles.empty(); }
    bool Contains(Vector2 p) const;
    /// The nearest point of the outline (loops, chains, circle rims); nullopt for an empty shape.
    std::optional<Vector2> ClosestOnOutline(Vector2 p) const;
    /// The first crossing of the ray within maxDistance; a ray starting inside hits at distance 0.
    std::optional<ShapeHit> Raycast(Vector2 origin, Vector2 unitDirection, float maxDistance) const;
    /// The box around every part; false for an empty shape.
    bool BoundingBox(Vector2& min, Vector2& max) const;
};

/// The nearest point of segment ab to p.
Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b);

} // namespace engine
