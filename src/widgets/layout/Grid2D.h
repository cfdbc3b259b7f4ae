// Grid2D: children in the cells of a grid (top row first), the grid drawn with lines, snapping to cells.
#pragma once

#include "widgets/layout/GridMap.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Transform;
}

/// The cell a placed object was last given.
class Grid2DPosition : public engine::Behaviour {
public:
    int row = 0;
    int col = 0;

    void SetPosition(engine::Vector2Int pos) {
        row = pos.y;
        col = pos.x;
    }
};

/// Lines are world-space line renderers under a child "Lines": [0] the border, [1] the inner horizontal
/// lines, [2] the inner vertical ones. A size below 1 either way is logged once and nothing is drawn or
/// placed until it is valid again.
class Grid2D : public engine::Behaviour {
public:
    engine::Vector2Int gridSize{4, 3};
    engine::Vector2 cellSize{1, 1};
    engine::Vector2 cellGap{0, 0};
    int sortingOrder = 0;
    float borderLineWidth = 0.1f;
    float horizontalLineWidth = 0.05f;
    float verticalLineWidth = 0.05f;
    std::shared_ptr<engine::Material> borderMaterial, horizontalLineMaterial, verticalLineMaterial;
    bool visualizeGrid = true;
    bool putChildrenInGrid = true;

    static constexpr const char* kLinesName = "Lines";

    /// Snaps to the centre of the nearest cell inside the grid, keeping z; nothing before the grid exists.
    void PlaceAtClosestGridPosition(engine::Transform* trans);
    /// Not clamped; (0, 0, 0) before the grid exists.
    engine::Vector3Int WorldToCell(engine::Vector3 position) const;
    /// Steps by whole cells scaled by the local scale, gaps left out.
    engine::Vector2 GetSnapOffset(int index) const;

    /// Empty until the first drawing.
    const std::vector<engine::Ref<engine::LineRenderer>>& Lines(int kind) const;
    engine::SceneObject* LinesParent() const { return spawnedLinesParent_.Get(); }
    GridMap* Map() const { return grid_.Get(); }

    void Start() override;
    void Update() override;

private:
    using LineList = std::vector<engine::Ref<engine::LineRenderer>>;
    bool ValidSize();
    void Draw();
    void ClearLines(bool findLeftovers);
    void PlaceChildren();
    engine::LineRenderer* MakeLine(std::string name);
    void SetLine(engine::LineRenderer& line, std::initializer_list<engine::Vector3Int> corners, float width,
                 const std::shared_ptr<engine::Material>& material, bool loop) const;
    void FitInner(LineList& lines, int wanted, const char* prefix);

    engine::Ref<GridMap> grid_;
    std::optional<std::vector<LineList>> lines_;
    std::vector<engine::Ref<engine::LineRenderer>> spawnedLines_;
    engine::Ref<engine::SceneObject> spawnedLinesParent_;
    bool sizeWarned_ = false;
};
