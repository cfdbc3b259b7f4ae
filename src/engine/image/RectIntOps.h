// Set operations on whole-pixel rectangles (RectInt), for dirty regions and atlas placement.
#pragma once

#include "engine/math/Rect.h"

#include <algorithm>

namespace engine {

constexpr bool IsEmpty(const RectInt& r) { return r.width <= 0 || r.height <= 0; }

/// The smallest rectangle holding both; an empty one is ignored.
constexpr RectInt Union(const RectInt& a, const RectInt& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.XMax(), b.XMax()) - x0, std::max(a.YMax(), b.YMax()) - y0};
}

/// The overlap, or an all-zero rectangle when there is none.
constexpr RectInt Intersect(const RectInt& a, const RectInt& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

constexpr bool Inside(const RectInt& inner, const RectInt& outer) { return Intersect(inner, outer) == inner; }

} // namespace engine
