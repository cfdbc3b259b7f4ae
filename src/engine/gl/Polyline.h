// Polyline tessellation: a line's points turned into a band of triangles with round caps and corners.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine::gl {

struct PolylineStyle {
    std::function<float(float)> widthAt; // full width at t (0 start, 1 end)
    std::function<Color(float)> colorAt;
    bool loop = false;
    int capVertices = 0;    // extra vertices rounding each end (0: square-cut ends)
    int cornerVertices = 0; // extra vertices rounding each bend (0: a single bevel triangle)
};

struct PolylineVertex {
    Vector3 position;
    Color color;
};

/// Appends the band in the xy plane (z taken from the points) to `vertices` and `indices` (indices
/// counting from the first vertex appended). Fewer than two distinct points give nothing.
void TessellatePolyline(std::span<const Vector3> points, const PolylineStyle& style,
                        std::vector<PolylineVertex>& vertices, std::vector<std::uint32_t>& indices);

} // namespace engine::gl
