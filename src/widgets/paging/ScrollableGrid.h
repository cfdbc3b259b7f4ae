// ScrollableGrid: the IScrollable of our scenes, a grid of fixed-size cells that ScrollHelper snaps to.
#pragma once

#include "widgets/paging/IScrollable.h"

#include "engine/core/Component.h"

namespace Tessel {

/// Cells are `cellSize` apart, `columns` to a row, filled row by row; `count` cells in all. Sizes by fit:
/// Normal, the whole grid; Point, from the first cell's centre to the last cell's centre; ChildPoints,
/// from the first to the last child object's local position (Normal when there are none). The snap
/// offset of a cell moves the content so that the cell's centre sits where the first cell's does.
class ScrollableGrid : public engine::Behaviour, public IScrollable {
public:
    engine::Vector2 cellSize{100, 100};
    int columns = 1;
    int count = 1;

    engine::Vector2 GetDimensions(Fit fit) const override;
    engine::Vector2 GetSnapOffset(int index) const override;

private:
    int Rows() const;
};

} // namespace Tessel
