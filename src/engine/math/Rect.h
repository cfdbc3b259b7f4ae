// Rect: an axis-aligned 2D rectangle by its minimum corner and size.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

// Describes a rectangle by a corner and a size that may be negative. The edge getters sort the two
// ends of an axis, and Min, Max, Contains and Overlaps build on them, so those work for either
// sign. Position, the setters and the normalized conversions use the raw fields instead. The
// integer variant does no such sorting.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    constexpr bool operator==(const Rect&) const = default;

    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    // With x = 10 and width = -4 the edges are 6 and 10.
    constexpr float XMin() const { return width < 0 ? x + width : x; }
    constexpr float XMax() const { return width < 0 ? x : x + width; }
    constexpr float YMin() const { return height < 0 ? y + height : y; }
    constexpr float YMax() const { return height < 0 ? y : y + height; }

    constexpr void SetPosition(Vector2 p) { x = p.x, y = p.y; }
    constexpr void SetSize(Vector2 s) { width = s.x, height = s.y; }
    // Uses the current size, so set the size before the centre.
    constexpr void SetCenter(Vector2 c) { x = c.x - width / 2, y = c.y - height / 2; }
    /// These move one edge and keep the opposite one.
    constexpr void SetXMin(float v) { width += x - v, x = v; }
    // The height must change first, since it needs the old y: from y = 2 and height 6, moving to 3
    // gives height 5 and keeps the far edge at 8.
    constexpr void SetYMin(float v) { height += y - v, y = v; }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }

    /// Min edges inclusive, max edges exclusive.
    constexpr bool Contains(Vector2 p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }
    constexpr bool Overlaps(Rect o) const {
        // Strict comparisons mean that rectangles sharing only an edge, such as 0..5 and 5..10, do
        // not overlap.
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    /// A point at normalized coordinates (0..1, clamped) of the rectangle.
    constexpr Vector2 NormalizedToPoint(Vector2 n) const {
        // Runs from the stored corner along the signed size: x = 10, width = -4 and n.x = 0.25
        // give 9, which PointToNormalized maps back to 0.25.
        return {x + width * std::clamp(n.x, 0.0f, 1.0f), y + height * std::clamp(n.y, 0.0f, 1.0f)};
    }
    /// The normalized coordinates (0..1, clamped) of a point; 0 on an empty axis.
    constexpr Vector2 PointToNormalized(Vector2 p) const {
        return {width != 0 ? std::clamp((p.x - x) / width, 0.0f, 1.0f) : 0.0f,
                height != 0 ? std::clamp((p.y - y) / height, 0.0f, 1.0f) : 0.0f};
    }
};

// Covers half-open cell ranges: x = 0 and width = 4 hold cells 0 to 3. A zero or negative size
// contains nothing.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectInt&) const = default;
    constexpr int XMax() const { return x + width; }
    constexpr int YMax() const { return y + height; }
    constexpr bool Contains(Vector2Int p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

} // namespace engine
