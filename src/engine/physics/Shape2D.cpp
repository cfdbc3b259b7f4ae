/*
 * Answers containment, nearest-point, ray and bounds queries on a shape made of point paths and
 * circles. Loops and circles are filled, while rims and chains are lines without an inside. Path
 * outlines are walked through ForEachSegment and circles are solved by formula. Raycast asks
 * Contains first, so its later tests can rely on a start outside the filled parts.
 */
#include "engine/physics/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Calls f(a, b) for each segment: loops and rims wrap around, chains do not.
template <class F> void ForEachSegment(const ShapeData& s, F&& f) {
    // A single point makes no segment; two points give the same segment in both directions.
    for (auto* closed : {&s.loops, &s.rims})
        for (auto& loop : *closed)
            for (std::size_t i = 0, n = loop.size(); i < n && n >= 2; ++i)
                f(loop[i], loop[(i + 1) % n]);
    for (auto& chain : s.chains)
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            f(chain[i], chain[i + 1]);
}

} // namespace

void ShapeData::Clear() {
    loops.clear();
    chains.clear();
    rims.clear();
    circles.clear();
}

Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // Both ends are the same point, and the division below would be by zero.
    if (len2 <= 0) return a;
    const float t = std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

bool ShapeData::Contains(Vector2 p) const {
    for (auto& c : circles)
        if ((p - c.center).SqrMagnitude() <= c.radius * c.radius) return true;
    // Even-odd rule with one flag for all loops, so a loop inside another cuts a hole. In a square
    // from (0, 0) to (4, 4), the point (1, 2) has one edge to its right, x = 4, and one flip means
    // inside. Horizontal edges fail the first test, so b.y - a.y is not 0.
    bool inside = false;
    for (auto& loop : loops) {
        const std::size_t n = loop.size();
        if (n < 3) continue;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vector2 a = loop[i], b = loop[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}

std::optional<Vector2> ShapeData::ClosestOnOutline(Vector2 p) const {
    std::optional<Vector2> best;
    float bestD = std::numeric_limits<float>::infinity();
    auto consider = [&](Vector2 q) {
        const float d = (q - p).SqrMagnitude();
        if (d < bestD) bestD = d, best = q;
    };
    ForEachSegment(*this, [&](Vector2 a, Vector2 b) { consider(ClosestOnSegment(p, a, b)); });
    // ForEachSegment skips a loop of one point, so the point is considered here.
    for (auto& loop : loops)
        if (loop.size() == 1) consider(loop[0]);
    for (auto& c : circles) {
        const Vector2 d = p - c.center;
        const float m = d.Magnitude();
        // From the exact centre every rim point is equally near, so the one at +x is taken.
        consider(m > 0 ? c.center + d * (c.radius / m) : c.center + Vector2(c.radius, 0));
    }
    return best;
}

std::optional<ShapeHit> ShapeData::Raycast(Vector2 origin, Vector2 dir, float maxDistance) const {
    if (Contains(origin)) return ShapeHit{0, origin, -dir};
    std::optional<ShapeHit> best;
    auto consider = [&](float t, Vector2 normal) {
        if (t >= 0 && t <= maxDistance && (!best || t < best->distance))
            best = ShapeHit{t, origin + dir * t, normal};
    };
    ForEachSegment(*this, [&](Vector2 a, Vector2 b) {
        const Vector2 e = b - a;
        const float denom = Cross(dir, e);
        if (std::fabs(denom) < 1e-12f) return;
        // Solves origin + dir * t = a + e * u. From (0, 0) along (1, 0) to the segment (5, -1)-(5,
        // 3), denom is 4, t = 20 / 4 = 5 and u = 1 / 4, a hit at (5, 0). The distance is right
        // only for a dir of length 1.
        const float t = Cross(a - origin, e) / denom;
        const float u = Cross(a - origin, dir) / denom;
        if (u < 0 || u > 1) return;
        Vector2 n = Vector2(e.y, -e.x).Normalized();
        // Turns the normal against the ray, whatever the winding of the path.
        if (Vector2::Dot(n, dir) > 0) n = -n;
        consider(t, n);
    });
    for (auto& c : circles) {
        const Vector2 m = origin - c.center;
        const float b = Vector2::Dot(m, dir);
        const float disc = b * b - (m.SqrMagnitude() - c.radius * c.radius);
        if (disc < 0) continue;
        // The start is outside, so the nearer root is the entry; a circle behind gives a negative
        // t, which consider rejects. Centre (5, 0) and radius 2 seen from (0, 0) along +x give 5 -
        // 2 = 3.
        const float t = -b - std::sqrt(disc);
        consider(t, (origin + dir * t - c.center).Normalized());
    }
    return best;
}

bool ShapeData::BoundingBox(Vector2& min, Vector2& max) const {
    bool any = false;
    auto grow = [&](Vector2 lo, Vector2 hi) {
        // The first box replaces whatever the caller passed in; for an empty shape min and max
        // stay untouched and the result is false.
        min = any ? Vector2::Min(min, lo) : lo;
        max = any ? Vector2::Max(max, hi) : hi;
        any = true;
    };
    for (auto* list : {&loops, &chains, &rims})
        for (auto& path : *list)
            for (auto p : path)
                grow(p, p);
    for (auto& c : circles)
        grow(c.center - Vector2(c.radius, c.radius), c.center + Vector2(c.radius, c.radius));
    return any;
}

} // namespace engine
