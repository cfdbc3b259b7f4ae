/*
 * Works out the size of a grid filled row by row and the offset that brings a given cell to the
 * origin, using only its settings and, for one fit, the children's positions. Columns below 1
 * count as 1 and a negative count as 0, so no division by zero can occur.
 */
#include "widgets/paging/ScrollableGrid.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>
#include <cmath>

namespace Tessel {

int ScrollableGrid::Rows() const {
    const int perRow = std::max(1, columns);
    // Rounds up so a part-filled row counts: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
    return (std::max(0, count) + perRow - 1) / perRow;
}

engine::Vector2 ScrollableGrid::GetDimensions(Fit fit) const {
    // A grid with fewer items than columns is only as wide as its items.
    const int cols = std::min(std::max(1, columns), std::max(0, count));
    const int rows = Rows();
    // Measures from the first cell's point to the last one's, one cell less per axis: 3 by 3 cells
    // of 100 by 50 give 200 by 100 instead of 300 by 150.
    if (fit == Fit::Point)
        return {std::max(0, cols - 1) * cellSize.x, std::max(0, rows - 1) * cellSize.y};
    // Without children this falls through to the Normal size, so the infinite starting bounds
    // never reach the result.
    if (fit == Fit::ChildPoints && Owner()->ChildCount() > 0) {
        engine::Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
        for (auto& child : Owner()->Children()) {
            const engine::Vector3 p = child->GetTransform()->LocalPosition();
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return hi - lo;
    }
    return {cols * cellSize.x, rows * cellSize.y};
}

engine::Vector2 ScrollableGrid::GetSnapOffset(int index) const {
    if (count <= 0) return {};
    // With 7 items in 3 columns of 100 by 50, index 5 gives (-200, 50), and index 10 is clamped to
    // 6, giving (0, 100).
    const int i = std::clamp(index, 0, count - 1);
    const int perRow = std::max(1, columns);
    // Rows run downwards, so bringing a lower row up moves the content up.
    return {-(i % perRow) * cellSize.x, (i / perRow) * cellSize.y};
}

} // namespace Tessel

ZS_REFLECT(Tessel::ScrollableGrid) {
    using T = Tessel::ScrollableGrid;
    type.Base<engine::Behaviour>()
        .Field("cellSize", &T::cellSize)
        .Field("columns", &T::columns)
        .Field("count", &T::count)
        .Method("GetSnapOffset", &T::GetSnapOffset);
}
