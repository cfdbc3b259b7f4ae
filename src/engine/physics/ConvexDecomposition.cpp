/*
 * Cuts filled outlines into convex polygons in stages that each rely on the one before. Loops are
 * cleaned, told apart as filled or hole by nesting depth, and wound counter-clockwise when filled,
 * clockwise when holes. Bridge splices the holes into their outline, Triangulate clips that single
 * loop into triangles, and Merge joins the triangles into larger convex pieces. Between those last
 * two stages a piece is a list of indices into the loop, and it becomes points only at the end.
 * One tolerance, scaled to the input, serves every stage that needs one.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace engine {
namespace {

using Poly = std::vector<Vector2>;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. For (0,0), (1,0), (0,1) it is 1 * 1 - 0 * 0 = 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for counter-clockwise loops: the unit square (0,0), (1,0), (1,1), (0,1)
// adds 0, 0, 1 and 1, and half of that is 1.
float SignedArea(const Poly& p) {
    float a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5f;
}

// Even-odd test: a ray from p towards +x flips `in` at each edge it crosses. An edge counts only
// when its ends fall on different sides of p's height, which also keeps b.y - a.y from being zero
// in the division.
bool Inside(Vector2 p, const Poly& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Drops repeated and collinear corners; eps scales with the loop's size.
Poly Clean(const Poly& in, float eps) {
    Poly p;
    for (auto v : in)
        if (p.empty() || (v - p.back()).SqrMagnitude() > eps * eps) p.push_back(v);
    while (p.size() > 1 && (p.front() - p.back()).SqrMagnitude() <= eps * eps) p.pop_back();
    // Dropping a corner can leave its neighbours collinear, and the loop index then steps past the
    // next corner, so passes repeat until one drops nothing.
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const Vector2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // Cross divided by the length of a-c is b's distance from that line, so eps acts as a
            // length. The floor covers a spike where a and c coincide: the cross is 0 there and b
            // is dropped.
            const float len = std::max((c - a).Magnitude(), eps);
            if (std::fabs(Cross(a, b, c)) / len <= eps) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    if (p.size() < 3) p.clear();
    return p;
}

// Exact comparison is enough because Bridge repeats corners by copying them, so twins hold
// identical values.
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

// True only for a proper crossing: a shared end, a touch or a collinear overlap puts a zero among
// the four values and counts as none.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Whether direction d leaves corner v into the filled side (the left of each edge).
bool LocallyInside(Vector2 prev, Vector2 v, Vector2 next, Vector2 d) {
    // At a convex corner the filled side is where both edges have d on their left; at a reflex
    // corner one of them is enough.
    const bool leftOfOut = (next - v).x * d.y - (next - v).y * d.x > 0;
    const bool leftOfIn = (v - prev).x * d.y - (v - prev).y * d.x > 0;
    return Cross(prev, v, next) > 0 ? (leftOfOut && leftOfIn) : (leftOfOut || leftOfIn);
}

bool CrossesAny(Vector2 a, Vector2 b, const Poly& p) {
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const Vector2 c = p[j], d = p[i];
        // Edges that end at a or b meet the segment there anyway. Comparing by value also skips
        // the edges at a bridged twin of that corner.
        if (Same(c, a) || Same(c, b) || Same(d, a) || Same(d, b)) continue;
        if (SegmentsCross(a, b, c, d)) return true;
    }
    return false;
}

// Joins each hole to the outline by a pair of coincident edges, giving one simple-looking loop.
Poly Bridge(Poly outer, std::vector<Poly> holes) {
    auto maxX = [](const Poly& h) {
        return static_cast<std::size_t>(std::max_element(h.begin(), h.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; }) - h.begin());
    };
    std::sort(holes.begin(), holes.end(), [&](const Poly& a, const Poly& b) { return a[maxX(a)].x > b[maxX(b)].x; });
    for (std::size_t h = 0; h < holes.size(); ++h) {
        const Poly& hole = holes[h];
        const std::size_t mi = maxX(hole);
        const Vector2 m = hole[mi];
        std::vector<std::size_t> order(outer.size());
        std::iota(order.begin(), order.end(), 0);
        // Nearest corners come first, so the first one with a clear line to m gives the shortest
        // usable bridge.
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return (outer[a] - m).SqrMagnitude() < (outer[b] - m).SqrMagnitude();
        });
        for (std::size_t vi : order) {
            const Vector2 v = outer[vi];
            const Vector2 prev = outer[(vi + outer.size() - 1) % outer.size()], next = outer[(vi + 1) % outer.size()];
            if (!LocallyInside(prev, v, next, m - v)) continue;
            bool blocked = CrossesAny(v, m, outer);
            // Holes before h were already offered to `outer`, so only this hole and the later ones
            // are tested separately.
            for (std::size_t k = h; k < holes.size() && !blocked; ++k) blocked = CrossesAny(v, m, holes[k]);
            if (blocked) continue;
            // The hole is walked once round back to m, then v is repeated: outline A B C D with v
            // = B and hole m n o becomes A B m n o m B C D.
            Poly merged(outer.begin(), outer.begin() + static_cast<std::ptrdiff_t>(vi) + 1);
            for (std::size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(mi + k) % hole.size()]);
            merged.push_back(v);
            merged.insert(merged.end(), outer.begin() + static_cast<std::ptrdiff_t>(vi) + 1, outer.end());
            outer = std::move(merged);
            break;
        }
    }
    return outer;
}

// Ear clipping into triangles of indices into p.
void Triangulate(const Poly& p, float eps, std::vector<std::vector<int>>& out) {
    std::vector<int> idx(p.size());
    std::iota(idx.begin(), idx.end(), 0);
    const float areaEps = eps * eps;
    std::size_t i = 0, stall = 0;
    while (idx.size() > 3) {
        const std::size_t n = idx.size();
        i %= n;
        const int a = idx[(i + n - 1) % n], b = idx[i], c = idx[(i + 1) % n];
        bool ear = Cross(p[a], p[b], p[c]) > areaEps;
        for (std::size_t k = 0; ear && k < n; ++k) {
            const Vector2 q = p[idx[k]];
            // Bridged loops contain corners twice. A twin sitting on one of the ear's own corners
            // would otherwise count as inside and block the cut.
            if (Same(q, p[a]) || Same(q, p[b]) || Same(q, p[c])) continue;
            ear = !(Cross(p[a], p[b], q) >= 0 && Cross(p[b], p[c], q) >= 0 && Cross(p[c], p[a], q) >= 0);
        }
        if (ear) {
            out.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            // After the erase, i already stands on c, the next corner to try.
            stall = 0;
            continue;
        }
        // `stall` counts the failures since the last cut; when it reaches n, every remaining
        // corner has been tried in vain.
        if (++stall < n) {
            ++i;
            continue;
        }
        // No ear left (a crossing outline): drop the flattest corner and go on.
        std::size_t worst = 0;
        float best = INFINITY;
        for (std::size_t k = 0; k < n; ++k) {
            // The smallest signed value wins, so a reflex corner goes before a flat one.
            const float c2 = Cross(p[idx[(k + n - 1) % n]], p[idx[k]], p[idx[(k + 1) % n]]);
            if (c2 < best) best = c2, worst = k;
        }
        idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(worst));
        stall = 0;
    }
    if (idx.size() == 3 && Cross(p[idx[0]], p[idx[1]], p[idx[2]]) > areaEps) out.push_back(idx);
}

// The corners that remain after dropping collinear ones; empty when the piece is not convex.
std::vector<int> ConvexCorners(const Poly& p, const std::vector<int>& piece, float eps) {
    std::vector<int> kept;
    const std::size_t n = piece.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Vector2 a = p[piece[(k + n - 1) % n]], b = p[piece[k]], c = p[piece[(k + 1) % n]];
        const float cr = Cross(a, b, c);
        const float len = std::max((c - a).Magnitude(), eps);
        // One right turn beyond the tolerance rejects the whole piece; smaller deviations count as
        // straight and only lose their corner.
        if (cr / len < -eps) return {};
        if (cr / len > eps) kept.push_back(piece[k]);
    }
    return kept;
}

// Greedy merging of neighbours across shared diagonals while the union stays convex and small enough.
void Merge(const Poly& p, std::vector<std::vector<int>>& pieces, int maxVertices, float eps) {
    auto key = [](int a, int b) { return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b); };
    bool merged = true;
    while (merged) {
        merged = false;
        // Rebuilt after each merge, since erasing a piece shifts the indices stored here.
        std::unordered_map<std::uint64_t, std::size_t> edgeOwner;
        for (std::size_t k = 0; k < pieces.size(); ++k)
            for (std::size_t e = 0; e < pieces[k].size(); ++e)
                edgeOwner[key(pieces[k][e], pieces[k][(e + 1) % pieces[k].size()])] = k;
        for (std::size_t a = 0; a < pieces.size() && !merged; ++a) {
            const auto& pa = pieces[a];
            for (std::size_t e = 0; e < pa.size() && !merged; ++e) {
                const int i = pa[e], j = pa[(e + 1) % pa.size()];
                // Counter-clockwise neighbours run along their shared edge in opposite directions,
                // so the partner of i to j is the piece that owns j to i.
                auto it = edgeOwner.find(key(j, i));
                if (it == edgeOwner.end() || it->second == a) continue;
                const auto& pb = pieces[it->second];
                // a from j round to i, then b's corners strictly between i and j.
                std::vector<int> u;
                // Triangles {0,1,2} and {0,2,3} meet at edge 2 to 0: i = 2 and j = 0, so a gives
                // 0, 1, 2, then b adds 3, the one corner between.
                for (std::size_t k = 0; k < pa.size(); ++k) u.push_back(pa[(e + 1 + k) % pa.size()]);
                const std::size_t bi = static_cast<std::size_t>(std::find(pb.begin(), pb.end(), i) - pb.begin());
                for (std::size_t k = 1; k + 1 < pb.size(); ++k) u.push_back(pb[(bi + k) % pb.size()]);
                auto corners = ConvexCorners(p, u, eps);
                // The limit applies after collinear corners are gone, so a union with more raw
                // corners can still pass.
                if (corners.size() < 3 || static_cast<int>(corners.size()) > maxVertices) continue;
                const std::size_t b = it->second;
                pieces[a] = std::move(corners);
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(b));
                merged = true;
            }
        }
    }
}

} // namespace

std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<std::vector<Vector2>>& loops, int maxVertices) {
    maxVertices = std::max(maxVertices, 3);
    float extent = 0;
    for (auto& l : loops)
        for (auto v : l) extent = std::max({extent, std::fabs(v.x), std::fabs(v.y)});
    // A millionth of the largest coordinate, but never below 1e-6: an extent of 250 gives 0.00025.
    // It depends on the distance from the origin, not on the size of a loop.
    const float eps = std::max(extent, 1.0f) * 1e-6f;

    std::vector<Poly> clean;
    for (auto& l : loops)
        if (auto c = Clean(l, eps); !c.empty() && std::fabs(SignedArea(c)) > eps * eps) clean.push_back(std::move(c));
    // Nesting depth decides filled (even) or hole (odd).
    std::vector<int> depth(clean.size(), 0);
    // The first corner stands for its whole loop, which is sound as long as loops do not cross one
    // another. An island inside a hole gets depth 2 and is filled again.
    for (std::size_t i = 0; i < clean.size(); ++i)
        for (std::size_t j = 0; j < clean.size(); ++j)
            if (i != j && Inside(clean[i][0], clean[j])) ++depth[i];

    std::vector<std::vector<Vector2>> result;
    for (std::size_t o = 0; o < clean.size(); ++o) {
        if (depth[o] % 2) continue;
        Poly outer = clean[o];
        if (SignedArea(outer) < 0) std::reverse(outer.begin(), outer.end());
        std::vector<Poly> holes;
        for (std::size_t h = 0; h < clean.size(); ++h) {
            // Only loops exactly one level deeper are holes of this outline; islands inside them
            // get their own turn in the outer loop.
            if (depth[h] != depth[o] + 1 || !Inside(clean[h][0], clean[o])) continue;
            Poly hole = clean[h];
            // Clockwise holes keep the filled area on the left of their edges, as LocallyInside
            // and the ear test expect once the hole is spliced in.
            if (SignedArea(hole) > 0) std::reverse(hole.begin(), hole.end());
            holes.push_back(std::move(hole));
        }
        const Poly p = holes.empty() ? outer : Bridge(std::move(outer), std::move(holes));
        std::vector<std::vector<int>> pieces;
        Triangulate(p, eps, pieces);
        Merge(p, pieces, maxVertices, eps);
        for (auto& piece : pieces) {
            Poly out;
            for (int i : piece) out.push_back(p[i]);
            result.push_back(std::move(out));
        }
    }
    return result;
}

} // namespace engine
