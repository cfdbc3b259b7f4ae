/*
 * Maps points between a drawing plane and the scene, and fills a closed outline with triangles. An
 * outline passes a series of checks, is split into convex pieces, and each piece becomes a
 * triangle fan placed on the plane. The first failed check ends the build with its reason.
 */
#include "widgets/shapes/FlatPolygon.h"

#include "engine/physics/ConvexDecomposition.h"
#include "engine/reflect/Reflect.h"

#include <cmath>

using engine::Vector2;
using engine::Vector3;

engine::Vector3 PlaneTo3D(Vector2 p, DrawingAxis axis, float z) {
    switch (axis) {
    case DrawingAxis::Y: return {p.x, z, p.y};
    case DrawingAxis::X: return {z, p.x, p.y};
    case DrawingAxis::Z: break;
    }
    return {p.x, p.y, z};
}

// Undoes PlaneTo3D for the same axis by dropping the coordinate that held z: with axis Y, (2, 5)
// at z 1 becomes (2, 1, 5) and comes back as (2, 5).
engine::Vector2 PlaneTo2D(Vector3 p, DrawingAxis axis) {
    switch (axis) {
    case DrawingAxis::Y: return {p.x, p.z};
    case DrawingAxis::X: return {p.y, p.z};
    case DrawingAxis::Z: break;
    }
    return {p.x, p.y};
}

namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Whether segments ab and cd cross at a point inside both (touching ends of neighbours does not count).
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    // Each pair tells on which side of one segment the other's ends lie. Both pairs need strictly
    // opposite signs, so a zero, meaning an end on the line, is no crossing.
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool CrossesItself(std::span<const Vector2> loop) {
    const std::size_t n = loop.size();
    // Compares each pair of edges that are not neighbours, so the work grows with the square of
    // the point count: 40 points mean 740 pairs. Edge n - 1 runs back to point 0.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue; // the closing edge meets the first
            if (SegmentsCross(loop[i], loop[(i + 1) % n], loop[j], loop[(j + 1) % n])) return true;
        }
    return false;
}

float Area(std::span<const Vector2> loop) {
    // Sums the cross products around the loop; the sign follows the winding, so the caller takes
    // the absolute value to accept both directions.
    float twice = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) twice += Cross(loop[i], loop[(i + 1) % loop.size()]);
    return 0.5f * twice;
}

} // namespace

FlatMesh BuildFlatMesh(std::span<const Vector2> outline, const PolygonDrawSettings& settings, std::string& why) {
    FlatMesh result;
    // This has to come first: comparisons with NaN are false, so such a point would slip through
    // the area and crossing tests below.
    for (Vector2 p : outline)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            why = "a point is not a number";
            return result;
        }
    if (outline.size() < 3) {
        why = "fewer than three points";
        return result;
    }
    if (std::abs(Area(outline)) < 1e-6f) {
        why = "the outline has no area";
        return result;
    }
    if (CrossesItself(outline)) {
        why = "the outline crosses itself";
        return result;
    }
    const auto pieces = engine::DecomposeConvex({std::vector<Vector2>(outline.begin(), outline.end())});
    if (pieces.empty()) {
        why = "the outline gives no piece";
        return result;
    }
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (const auto& piece : pieces) {
        // Pieces share no vertices, so each fan counts from its own base. A five-point piece at
        // base 4 gives (4, 5, 6), (4, 6, 7) and (4, 7, 8), which covers it because it is convex.
        const int base = static_cast<int>(vertices.size());
        for (Vector2 p : piece) vertices.push_back(PlaneTo3D(p, settings.drawingAxis, settings.zPosition));
        for (int k = 1; k + 1 < static_cast<int>(piece.size()); ++k)
            triangles.insert(triangles.end(), {base, base + k, base + k + 1});
    }
    result.mesh = std::make_shared<engine::Mesh>();
    result.mesh->SetName("Flat polygon");
    result.mesh->SetVertices(vertices);
    result.mesh->SetTriangles(triangles);
    result.mesh->RecalculateBounds();
    result.convex = pieces.size() == 1;
    return result;
}

ZS_REFLECT(DrawingAxis) {
    type.Name("DrawingAxis").Enum("Z", DrawingAxis::Z).Enum("Y", DrawingAxis::Y).Enum("X", DrawingAxis::X);
}

ZS_REFLECT(PolygonDrawSettings) {
    using T = PolygonDrawSettings;
    type.Field("drawingAxis", &T::drawingAxis).Field("zPosition", &T::zPosition).Field("frontMaterial", &T::frontMaterial);
}
