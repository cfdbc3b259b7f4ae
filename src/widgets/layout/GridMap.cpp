/*
 * Converts between integer cells and points on the object's local plane, with world versions that
 * add the object's transform on top. Both directions use the same pitch, cell size plus gap, so a
 * cell's corner and the lookup of a point agree.
 */
#include "widgets/layout/GridMap.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <cmath>

namespace {
// Floor rather than a plain cast, which would round towards zero: at pitch 1.25, −0.5 gives cell
// −1, not 0. A pitch of zero or less yields cell 0 instead of a division.
int CellOf(float at, float pitch) { return pitch > 0 ? static_cast<int>(std::floor(at / pitch)) : 0; }
} // namespace

engine::Vector3 GridMap::CellToLocal(engine::Vector3Int cell) const {
    return {cell.x * (cellSize.x + cellGap.x), cell.y * (cellSize.y + cellGap.y), 0};
}

engine::Vector3 GridMap::CellToWorld(engine::Vector3Int cell) const {
    return Owner()->GetTransform()->TransformPoint(CellToLocal(cell));
}

engine::Vector3 GridMap::GetCellCenterWorld(engine::Vector3Int cell) const {
    const engine::Vector3 corner = CellToLocal(cell);
    // Half the cell is added before the transform, so rotation and scale apply to it too. With
    // size 1 and gap 0.25, cell 2 starts at 2.5 and has its centre at 3.
    return Owner()->GetTransform()->TransformPoint({corner.x + cellSize.x / 2, corner.y + cellSize.y / 2, 0});
}

engine::Vector3Int GridMap::LocalToCell(engine::Vector3 local) const {
    return {CellOf(local.x, cellSize.x + cellGap.x), CellOf(local.y, cellSize.y + cellGap.y), 0};
}

engine::Vector3Int GridMap::WorldToCell(engine::Vector3 world) const {
    return LocalToCell(Owner()->GetTransform()->InverseTransformPoint(world));
}

ZS_REFLECT(GridMap) {
    type.Base<engine::Component>().Field("cellSize", &GridMap::cellSize).Field("cellGap", &GridMap::cellGap);
}
