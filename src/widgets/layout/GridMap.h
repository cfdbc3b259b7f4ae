// GridMap: a rectangular grid of cells over its object's local plane, mapping cells to points and back.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

/// Cell (c, r) has its lower-left corner at (c × (cellSize.x + cellGap.x), r × (cellSize.y + cellGap.y))
/// in the object's local frame, x right and y up; a cell's centre is measured over the cell alone (its
/// gap is not part of it). World points go through the object's transform.
class GridMap : public engine::Component {
public:
    engine::Vector3 cellSize{1, 1, 0};
    engine::Vector3 cellGap{0, 0, 0};

    engine::Vector3 CellToLocal(engine::Vector3Int cell) const;
    engine::Vector3 CellToWorld(engine::Vector3Int cell) const;
    engine::Vector3 GetCellCenterWorld(engine::Vector3Int cell) const;
    /// Not clamped; a point in a gap belongs to the cell before it.
    engine::Vector3Int LocalToCell(engine::Vector3 local) const;
    engine::Vector3Int WorldToCell(engine::Vector3 world) const;
};
