/*
 * Cuts a polygon outline into triangles by ear clipping: EarClip keeps the vertex numbers still in
 * play in remaining, walks round them, and removes the middle vertex of a corner when IsEar
 * accepts it. The tests assume counter-clockwise order, which EarClip sets up from the sign of
 * SignedArea.
 */
#include "activities/surfingzize/EarClipping.h"

#include <algorithm>

namespace surfing {

using engine::Vector2;

namespace {

// Twice the signed area of the triangle, positive for a counter-clockwise turn: (0,0), (1,0),
// (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// A point on an edge counts as inside.
bool InsideTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool IsEar(std::span<const Vector2> points, const std::vector<int>& v, int u, int w, int x) {
    const Vector2 a = points[v[u]], b = points[v[w]], c = points[v[x]];
    // Below the smallest positive float, written so that a denormals-as-zero mode keeps its meaning.
    if (Cross(a, b, c) <= 0) return false;
    for (std::size_t p = 0; p < v.size(); ++p) {
        const int i = static_cast<int>(p);
        if (i == u || i == w || i == x) continue;
        if (InsideTriangle(a, b, c, points[v[p]])) return false;
    }
    return true;
}

} // namespace

float SignedArea(std::span<const Vector2> outline) {
    const std::size_t n = outline.size();
    float sum = 0;
    // p trails q by one and starts at the last point, which closes the outline.
    for (std::size_t p = n - 1, q = 0; q < n; p = q++) sum += outline[p].x * outline[q].y - outline[q].x * outline[p].y;
    return n < 3 ? 0 : sum * 0.5f;
}

bool EarClip(std::span<const Vector2> outline, std::vector<int>& remaining, std::vector<int>& indices) {
    indices.clear();
    const int n = static_cast<int>(outline.size());
    if (n < 3) return true;
    remaining.resize(outline.size());
    const bool ccw = SignedArea(outline) > 0;
    for (int i = 0; i < n; ++i) remaining[i] = ccw ? i : n - 1 - i;

    int count = 2 * n;
    for (int v = n - 1; remaining.size() > 2;) {
        const int nv = static_cast<int>(remaining.size());
        // Gives up after two laps without an ear, as can happen when the outline crosses itself;
        // indices then holds the triangles found so far.
        if (count-- <= 0) return false;
        int u = v;
        if (u >= nv) u = 0;
        v = u + 1;
        if (v >= nv) v = 0;
        int w = v + 1;
        if (w >= nv) w = 0;
        if (IsEar(outline, remaining, u, v, w)) {
            indices.push_back(remaining[u]);
            indices.push_back(remaining[v]);
            indices.push_back(remaining[w]);
            remaining.erase(remaining.begin() + v);
            count = 2 * static_cast<int>(remaining.size());
        }
    }
    // Reversing the list flips the winding too, so the triangles come out clockwise whichever way
    // the outline ran.
    std::reverse(indices.begin(), indices.end());
    return true;
}

} // namespace surfing
