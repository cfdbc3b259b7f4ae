/*
 * Builds outline paths in sprite units, either the plain rectangle or loops traced around the
 * opaque pixels. Tracing samples alpha into a solid/empty grid, collects the pixel sides where
 * solid meets empty, and follows them end to start until a loop closes. Each loop is then thinned
 * while still in pixel units, so the tolerance means pixels, and is moved to the pivot and scaled
 * last.
 */
#include "engine/physics/SpriteOutline.h"

#include "engine/image/Sprite.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// The ends are corner numbers of the pixel grid as made by the vertex lambda; used marks an edge
// already walked into a loop.
struct Edge {
    int from, to;
    bool used = false;
};

// The cross product divided by the length gives the perpendicular distance: p (1,2) against
// (0,0)-(4,0) gives 8 / 4 = 2. Coinciding a and b have no direction, so the distance to the point
// is used.
float DistanceToLine(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len = ab.Magnitude();
    if (len <= 0) return (p - a).Magnitude();
    return std::fabs(ab.x * (p.y - a.y) - ab.y * (p.x - a.x)) / len;
}

// Douglas-Peucker reduction of the points strictly between first and last. The caller must already
// have marked both ends in keep.
void Simplify(const std::vector<Vector2>& pts, std::size_t first, std::size_t last, float tolerance,
              std::vector<bool>& keep) {
    if (last <= first + 1) return;
    float worst = -1;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        // last may equal pts.size(), which wraps to point 0 and closes the loop.
        const float d = DistanceToLine(pts[i], pts[first], pts[last % pts.size()]);
        if (d > worst) worst = d, at = i;
    }
    if (worst <= tolerance) return;
    keep[at] = true;
    Simplify(pts, first, at, tolerance, keep);
    Simplify(pts, at, last, tolerance, keep);
}

// Closed-loop reduction: split at the point farthest from the first, then reduce each half.
std::vector<Vector2> SimplifyLoop(const std::vector<Vector2>& pts, float tolerance) {
    const std::size_t n = pts.size();
    // A triangle or less has nothing to spare.
    if (n < 4) return pts;
    std::size_t far = 0;
    float farD = -1;
    for (std::size_t i = 1; i < n; ++i)
        if (const float d = (pts[i] - pts[0]).SqrMagnitude(); d > farD) farD = d, far = i;
    std::vector<bool> keep(n, false);
    keep[0] = keep[far] = true;
    Simplify(pts, 0, far, tolerance, keep);
    Simplify(pts, far, n, tolerance, keep);
    std::vector<Vector2> out;
    for (std::size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(pts[i]);
    return out;
}

} // namespace

std::vector<Vector2> SpriteRectanglePath(const Sprite& sprite) {
    const Bounds b = sprite.GetBounds();
    const Vector3 lo = b.Min(), hi = b.Max();
    return {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
}

std::vector<std::vector<Vector2>> TraceSpriteOutline(const Sprite& sprite, float alphaThreshold,
                                                     float tolerance) {
    std::vector<std::vector<Vector2>> paths;
    const auto& tex = sprite.Texture();
    if (!tex || !tex->IsReadable()) return paths;
    const Rect r = sprite.GetRect();
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int w = static_cast<int>(std::lround(r.width)), h = static_cast<int>(std::lround(r.height));
    if (w <= 0 || h <= 0) return paths;
    std::vector<std::uint8_t> solid(static_cast<std::size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            solid[j * w + i] = tex->GetPixel(x0 + i, y0 + j).a > alphaThreshold;
    // Outside the grid counts as empty, so solid pixels at the border get edges too.
    auto at = [&](int i, int j) { return i >= 0 && j >= 0 && i < w && j < h && solid[j * w + i]; };
    // A row has one more corner than pixels: with w = 4, corner (2,1) is 1 * 5 + 2 = 7.
    auto vertex = [&](int i, int j) { return j * (w + 1) + i; };

    // Boundary edges between solid and empty pixels, each with the solid side on its left.
    std::vector<Edge> edges;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            if (!at(i, j)) continue;
            if (!at(i, j - 1)) edges.push_back({vertex(i, j), vertex(i + 1, j)});
            if (!at(i + 1, j)) edges.push_back({vertex(i + 1, j), vertex(i + 1, j + 1)});
            if (!at(i, j + 1)) edges.push_back({vertex(i + 1, j + 1), vertex(i, j + 1)});
            if (!at(i - 1, j)) edges.push_back({vertex(i, j + 1), vertex(i, j)});
        }
    // At most two edges leave a vertex (where two pixels touch only at a corner).
    std::vector<std::array<int, 2>> outgoing(static_cast<std::size_t>(w + 1) * (h + 1), {-1, -1});
    for (int e = 0; e < static_cast<int>(edges.size()); ++e) {
        auto& slot = outgoing[edges[e].from];
        // The first edge leaving a corner takes slot 0, a second one slot 1; -1 stays for none.
        slot[slot[0] < 0 ? 0 : 1] = e;
    }
    const Vector2 pivot = sprite.Pivot();
    const float ppu = sprite.PixelsPerUnit();
    for (auto& start : edges) {
        if (start.used) continue;
        std::vector<Vector2> loop;
        Edge* e = &start;
        while (e && !e->used) {
            e->used = true;
            const int vx = e->from % (w + 1), vy = e->from / (w + 1);
            loop.push_back({static_cast<float>(vx), static_cast<float>(vy)});
            Edge* next = nullptr;
            for (int candidate : outgoing[e->to])
                if (candidate >= 0 && !edges[candidate].used) {
                    next = &edges[candidate];
                    break;
                }
            e = next;
        }
        loop = SimplifyLoop(loop, tolerance);
        // A lone pixel ends here at tolerance 1: its two side corners lie about 0.71 from the
        // diagonal, so just two points remain.
        if (loop.size() < 3) continue;
        // With pivot (8,8) and 16 pixels per unit, corner (16,0) becomes (0.5,-0.5).
        for (auto& p : loop)
            p = (p - pivot) / ppu;
        paths.push_back(std::move(loop));
    }
    return paths;
}

} // namespace engine
