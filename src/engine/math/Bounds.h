// Bounds: an axis-aligned 3D box by its centre and extents (half sizes).
#pragma once

#include "engine/math/Vector.h"

namespace engine {

// Stores half sizes, while the constructor, Size and SetSize speak in full sizes. Centre 1 and
// size 4 on an axis give extent 2 and the range -1 to 3.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
    // Does not sort its corners: a min above max yields negative extents, and Contains then
    // rejects every point.
    static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }
    constexpr bool operator==(const Bounds&) const = default;

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    constexpr void SetSize(Vector3 s) { extents = s * 0.5f; }
    constexpr void SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }

    /// Boundaries inclusive.
    constexpr bool Contains(Vector3 p) const {
        const Vector3 a = Min(), b = Max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    constexpr bool Intersects(Bounds o) const {
        const Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        // Boxes overlap only if their ranges meet on all three axes; sharing just a face counts.
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // Never shrinks the box; the centre moves when a side does, so the range 0 to 2 with point 4
    // becomes 0 to 4, centre 2.
    constexpr void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p)); }
    constexpr void Encapsulate(const Bounds& b) {
        // The two opposite corners carry the extremes of every axis, so the other six add nothing.
        Encapsulate(b.Min());
        Encapsulate(b.Max());
    }
    /// Grows the size by amount on every axis.
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    // The amount is split between both sides: size 4 expanded by 1 becomes 5, half a unit further
    // each way.
    constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }
    constexpr Vector3 ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, Min()), Max()); }
    /// Squared distance from the box to a point; 0 inside.
    constexpr float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }
};

} // namespace engine
