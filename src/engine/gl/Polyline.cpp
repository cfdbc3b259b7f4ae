/*
 * Turns a line into one quad per segment, then fills what the quads leave open: a fan on the outer
 * side of each bend, and either a closing bend for a loop or round caps for an open line. Repeated
 * points go first, then distances are summed so that width and colour follow the share of the
 * length covered. Each segment leaves its end vertices and direction for the next one, whose
 * corner fan joins onto them.
 */
#include "engine/gl/Polyline.h"

#include <cmath>

namespace engine::gl {
namespace {

// A quarter turn anticlockwise, so the result points to the left of d: (1, 0) gives (0, 1).
Vector2 Perp(Vector2 d) { return {-d.y, d.x}; }

// Unit direction in xy, ignoring z. Coinciding points give (1, 0) instead of a division by zero.
Vector2 Dir(Vector3 a, Vector3 b) {
    const Vector2 d{b.x - a.x, b.y - a.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 0 ? Vector2{d.x / len, d.y / len} : Vector2{1, 0};
}

// Positive when b turns left from a, negative when it turns right, zero when they are parallel,
// also when b points straight back.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

struct Emitter {
    std::vector<PolylineVertex>& v;
    std::vector<std::uint32_t>& idx;
    // Vertex count before this line was added; subtracting it makes the indices start at 0 even
    // when the vertex list already holds other lines.
    std::uint32_t base;

    std::uint32_t Add(Vector2 p, float z, Color c) {
        v.push_back({{p.x, p.y, z}, c});
        return static_cast<std::uint32_t>(v.size()) - 1 - base;
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { idx.insert(idx.end(), {a, b, c}); }

    // A fan around `centre` from angle a0 sweeping `sweep` radians, through `steps` inner vertices,
    // between the existing vertices `first` and `last`.
    void Fan(Vector2 centre, float z, Color c, float radius, float a0, float sweep, int steps, std::uint32_t first,
             std::uint32_t last) {
        const std::uint32_t mid = Add(centre, z, c);
        std::uint32_t prev = first;
        for (int k = 1; k <= steps; ++k) {
            // Dividing by steps + 1 leaves both ends to the existing vertices: 2 steps put new
            // vertices at 1/3 and 2/3 of the sweep and give three triangles, 0 steps give just
            // one.
            const float a = a0 + sweep * static_cast<float>(k) / static_cast<float>(steps + 1);
            const std::uint32_t cur = Add({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius}, z, c);
            Tri(mid, prev, cur);
            prev = cur;
        }
        Tri(mid, prev, last);
    }
};

} // namespace

void TessellatePolyline(std::span<const Vector3> input, const PolylineStyle& style,
                        std::vector<PolylineVertex>& vertices, std::vector<std::uint32_t>& indices) {
    // Repeated points make no direction; drop them (the loop's closing point is added below).
    thread_local std::vector<Vector3> pts;
    pts.clear();
    for (const Vector3& p : input)
        if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
    // An input that already repeats its first point loses that copy here and gets it back below: A
    // B C A becomes A B C, then A B C A, which is three segments.
    const bool loop = style.loop && pts.size() >= 3;
    if (loop && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
    if (pts.size() < 2) return;
    if (loop) pts.push_back(pts.front());

    // Distance along the line gives t for widths and colours.
    thread_local std::vector<float> along;
    along.assign(pts.size(), 0);
    // For (0, 0), (3, 0), (3, 4) the distances are 0, 3 and 7, so the bend lies at t = 3/7.
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const float dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
        along[i] = along[i - 1] + std::sqrt(dx * dx + dy * dy);
    }
    const float total = along.back() > 0 ? along.back() : 1;

    Emitter e{vertices, indices, static_cast<std::uint32_t>(vertices.size())};
    const std::size_t segments = pts.size() - 1;
    std::uint32_t firstL = 0, firstR = 0, prevL = 0, prevR = 0;
    Vector2 prevDir;
    for (std::size_t s = 0; s < segments; ++s) {
        const Vector3 a = pts[s], b = pts[s + 1];
        const Vector2 d = Dir(a, b), n = Perp(d);
        const float ta = along[s] / total, tb = along[s + 1] / total;
        const float ha = style.widthAt(ta) * 0.5f, hb = style.widthAt(tb) * 0.5f;
        const Color ca = style.colorAt(ta), cb = style.colorAt(tb);
        // Segments do not share vertices, because their edges point different ways at a bend.
        const std::uint32_t l0 = e.Add({a.x + n.x * ha, a.y + n.y * ha}, a.z, ca);
        const std::uint32_t r0 = e.Add({a.x - n.x * ha, a.y - n.y * ha}, a.z, ca);
        const std::uint32_t l1 = e.Add({b.x + n.x * hb, b.y + n.y * hb}, b.z, cb);
        const std::uint32_t r1 = e.Add({b.x - n.x * hb, b.y - n.y * hb}, b.z, cb);
        e.Tri(l0, r0, l1);
        e.Tri(r0, r1, l1);
        if (s > 0) {
            // Fill the wedge on the outer side of the bend.
            const float turn = Cross(prevDir, d);
            // Going straight on needs no wedge; an exact reversal also has a turn of zero and gets
            // none.
            if (std::fabs(turn) > 1e-6f) {
                const float from = std::atan2(prevDir.y, prevDir.x), to = std::atan2(d.y, d.x);
                // The angles jump at half a turn, so the difference is wrapped to the short way
                // round: from 170 to -170 degrees gives -340, then 20.
                float sweep = to - from;
                while (sweep > 3.14159265f) sweep -= 6.2831853f;
                while (sweep < -3.14159265f) sweep += 6.2831853f;
                const Vector2 c{a.x, a.y};
                // Turning left bends the right side outwards, and the other way round.
                if (turn > 0) e.Fan(c, a.z, ca, ha, from - 1.5707963f, sweep, style.cornerVertices, prevR, r0);
                else e.Fan(c, a.z, ca, ha, from + 1.5707963f, sweep, style.cornerVertices, prevL, l0);
            }
        } else {
            firstL = l0;
            firstR = r0;
        }
        prevL = l1;
        prevR = r1;
        prevDir = d;
    }
    if (loop) {
        // Close the bend where the last segment meets the first.
        const Vector2 d = Dir(pts[0], pts[1]);
        // Here prevDir, prevL and prevR still belong to the last segment; the fan joins them to
        // the first segment's saved start vertices, with the width and colour of t = 0.
        const float turn = Cross(prevDir, d);
        const float h = style.widthAt(0) * 0.5f;
        const float from = std::atan2(prevDir.y, prevDir.x);
        float sweep = std::atan2(d.y, d.x) - from;
        while (sweep > 3.14159265f) sweep -= 6.2831853f;
        while (sweep < -3.14159265f) sweep += 6.2831853f;
        const Vector2 c{pts[0].x, pts[0].y};
        const Color col = style.colorAt(0);
        if (turn > 1e-6f) e.Fan(c, pts[0].z, col, h, from - 1.5707963f, sweep, style.cornerVertices, prevR, firstR);
        else if (turn < -1e-6f) e.Fan(c, pts[0].z, col, h, from + 1.5707963f, sweep, style.cornerVertices, prevL, firstL);
        return;
    }
    if (style.capVertices > 0) {
        const Vector2 d0 = Dir(pts[0], pts[1]);
        const float a0 = std::atan2(d0.y, d0.x);
        // The start cap sweeps half a turn from the left edge, behind the line, to the right edge.
        // The end cap runs from right to left around the front.
        e.Fan({pts[0].x, pts[0].y}, pts[0].z, style.colorAt(0), style.widthAt(0) * 0.5f, a0 + 1.5707963f, 3.14159265f,
              style.capVertices, firstL, firstR);
        const Vector3 last = pts.back();
        const float a1 = std::atan2(prevDir.y, prevDir.x);
        e.Fan({last.x, last.y}, last.z, style.colorAt(1), style.widthAt(1) * 0.5f, a1 - 1.5707963f, 3.14159265f,
              style.capVertices, prevR, prevL);
    }
}

} // namespace engine::gl
