/*
 * Each update checks the size, then draws or clears the lines, then puts the children into cells.
 * Drawing is also what finds or adds the GridMap and hands it the cell size and gap, so placing
 * and snapping do nothing until it has run once. Lines are recorded twice, by kind in lines_ for
 * drawing and flat in spawnedLines_ for clean-up, and both must change together.
 */
#include "widgets/layout/Grid2D.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "foundation/extensions/SceneObjectExtensions.h"

#include <algorithm>
#include <string>

namespace {
// Lines returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<engine::Ref<engine::LineRenderer>> kNoLines;
}

// An unknown kind gives the empty list. A returned reference holds only until ClearLines resets
// the lists.
const std::vector<engine::Ref<engine::LineRenderer>>& Grid2D::Lines(int kind) const {
    if (!lines_ || kind < 0 || kind >= static_cast<int>(lines_->size())) return kNoLines;
    return (*lines_)[static_cast<std::size_t>(kind)];
}

void Grid2D::Start() {
    // Lines left over from an earlier life are not trusted.
    ClearLines(true);
}

void Grid2D::Update() {
    // Leaves before clearing too, so lines already drawn stay while the size is invalid.
    if (!ValidSize()) return;
    if (visualizeGrid) Draw();
    else if (lines_ || spawnedLinesParent_) ClearLines(false);
    if (putChildrenInGrid) PlaceChildren();
}

bool Grid2D::ValidSize() {
    if (gridSize.x >= 1 && gridSize.y >= 1) {
        // Re-arms the message, so a later invalid spell is logged once again.
        sizeWarned_ = false;
        return true;
    }
    if (!sizeWarned_)
        engine::Debug::LogError("Grid2D needs at least one column and one row; nothing is placed", this);
    sizeWarned_ = true;
    return false;
}

// A parent that is known is destroyed directly; the search by name runs only without one, and only
// if asked for, as Start does.
void Grid2D::ClearLines(bool findLeftovers) {
    engine::World* world = Owner()->GetWorld();
    for (auto& line : spawnedLines_)
        if (auto* l = line.Get()) world->Destroy(l->Owner());
    spawnedLines_.clear();
    if (auto* parent = spawnedLinesParent_.Get()) world->Destroy(parent);
    else if (auto* found = findLeftovers ? Owner()->Find(kLinesName) : nullptr) world->Destroy(found);
    spawnedLinesParent_.Reset();
    // Leaves no lists at all, which tells the next Draw to build everything anew.
    lines_.reset();
}

engine::LineRenderer* Grid2D::MakeLine(std::string name) {
    engine::World* world = Owner()->GetWorld();
    // The parent is made with the first line, so a grid that is never drawn gets no extra child.
    if (!spawnedLinesParent_) {
        engine::SceneObject* parent = world->CreateObject(kLinesName, Owner());
        parent->GetTransform()->SetLocalPosition({});
        spawnedLinesParent_ = parent;
    }
    engine::SceneObject* o = world->CreateObject(std::move(name), spawnedLinesParent_.Get());
    o->GetTransform()->SetLocalPosition({});
    auto* line = o->AddComponent<engine::LineRenderer>();
    // SetLine passes points from CellToWorld, which are already in world space.
    line->SetUseWorldSpace(true);
    spawnedLines_.emplace_back(line);
    return line;
}

void Grid2D::SetLine(engine::LineRenderer& line, std::initializer_list<engine::Vector3Int> corners, float width,
                     const std::shared_ptr<engine::Material>& material, bool loop) const {
    // Room for the border's four corners, the longest list Draw passes; a longer one would need a
    // larger array.
    engine::Vector3 points[4];
    int n = 0;
    for (const auto& c : corners) points[n++] = grid_->CellToWorld(c);
    line.SetLoop(loop);
    line.SetPositions({points, static_cast<std::size_t>(n)});
    line.SetWidth(width);
    line.SetSharedMaterial(material);
    line.SetSortingOrder(sortingOrder);
}

void Grid2D::FitInner(LineList& lines, int wanted, const char* prefix) {
    engine::World* world = Owner()->GetWorld();
    // Dead references go first, so that the count is of live lines and the last one can be used
    // without a null check below.
    std::erase_if(lines, [](const auto& l) { return !l; });
    while (static_cast<int>(lines.size()) < wanted) lines.emplace_back(MakeLine(prefix + std::to_string(lines.size())));
    while (static_cast<int>(lines.size()) > wanted) {
        engine::LineRenderer* last = lines.back().Get();
        lines.pop_back();
        // Removed from the flat list as well, to keep the two records in step.
        std::erase_if(spawnedLines_, [last](const auto& l) { return l.Get() == last; });
        world->Destroy(last->Owner());
    }
}

void Grid2D::Draw() {
    if (!grid_) grid_ = ZestLib::SceneObjectExtensions::GetOrAddComponent<GridMap>(Owner());
    if (!lines_) {
        ClearLines(false);
        lines_.emplace(3);
        (*lines_)[0].emplace_back(MakeLine("Border"));
    }
    // Copied on every drawing, so changed fields take effect at the next one.
    grid_->cellSize = {cellSize.x, cellSize.y, 0};
    grid_->cellGap = {cellGap.x, cellGap.y, 0};
    const int cols = gridSize.x, rows = gridSize.y;
    LineList& border = (*lines_)[0];
    // The border may have been destroyed from outside while the lists live on.
    if (border.empty() || !border[0]) {
        border.clear();
        border.emplace_back(MakeLine("Border"));
    }
    // The corners run round the outline in order, and the loop closes it from (cols, 0) back to
    // the origin.
    SetLine(*border[0].Get(), {{0, 0, 0}, {0, rows, 0}, {cols, rows, 0}, {cols, 0, 0}}, borderLineWidth, borderMaterial, true);
    LineList& horizontal = (*lines_)[1];
    // Only lines between rows count: 3 rows need 2, at cell heights 1 and 2.
    FitInner(horizontal, rows - 1, "Horizontal Line ");
    for (int k = 0; k < rows - 1; ++k)
        SetLine(*horizontal[static_cast<std::size_t>(k)].Get(), {{0, k + 1, 0}, {cols, k + 1, 0}}, horizontalLineWidth,
                horizontalLineMaterial, false);
    LineList& vertical = (*lines_)[2];
    FitInner(vertical, cols - 1, "Vertical Line ");
    for (int k = 0; k < cols - 1; ++k)
        SetLine(*vertical[static_cast<std::size_t>(k)].Get(), {{k + 1, 0, 0}, {k + 1, rows, 0}}, verticalLineWidth,
                verticalLineMaterial, false);
}

void Grid2D::PlaceChildren() {
    if (!grid_) return;
    const int cols = gridSize.x, rows = gridSize.y;
    int i = 0;
    for (const auto& child : Owner()->Children()) {
        // The lines' parent is a child too; skipping it without counting leaves no empty cell.
        if (child.get() == spawnedLinesParent_.Get() || child->Name() == kLinesName) continue;
        // Cell rows count upwards while children fill from the top. In a 4 by 3 grid child 0 gets
        // (0, 2), child 5 gets (1, 1) and child 11 gets (3, 0); child 12 would land at (0, -1),
        // below the grid.
        const engine::Vector3Int cell{i % cols, rows - 1 - i / cols, 0};
        ZestLib::SceneObjectExtensions::GetOrAddComponent<Grid2DPosition>(child.get())->SetPosition({cell.x, cell.y});
        child->GetTransform()->SetPosition(grid_->GetCellCenterWorld(cell));
        ++i;
    }
}

void Grid2D::PlaceAtClosestGridPosition(engine::Transform* trans) {
    // The size check also keeps the clamps valid, as their upper bound must not be below 0.
    if (!trans || !grid_ || gridSize.x < 1 || gridSize.y < 1) return;
    const engine::Vector3 at = trans->Position();
    engine::Vector3Int cell = grid_->WorldToCell(at);
    // A point over cell (6, -2) of a 4 by 3 grid is brought to (3, 0).
    cell.x = std::clamp(cell.x, 0, gridSize.x - 1);
    cell.y = std::clamp(cell.y, 0, gridSize.y - 1);
    ZestLib::SceneObjectExtensions::GetOrAddComponent<Grid2DPosition>(trans->Owner())->SetPosition({cell.x, cell.y});
    const engine::Vector3 centre = grid_->GetCellCenterWorld(cell);
    // PlaceChildren takes z from the cell centre, whereas here the object keeps its own.
    trans->SetPosition({centre.x, centre.y, at.z});
}

engine::Vector3Int Grid2D::WorldToCell(engine::Vector3 position) const {
    return grid_ ? grid_->WorldToCell(position) : engine::Vector3Int{};
}

engine::Vector2 Grid2D::GetSnapOffset(int index) const {
    // Guards the division and remainder by the column count.
    if (gridSize.x < 1) return {};
    const engine::Vector3 scale = Owner()->GetTransform()->LocalScale();
    // With 4 columns, unit cells and a local scale of 2, index 6 is column 2 of row 1 and gives
    // (4, 2). Rows grow with y here.
    return {static_cast<float>(index % gridSize.x) * cellSize.x * scale.x,
            static_cast<float>(index / gridSize.x) * cellSize.y * scale.y};
}

ZS_REFLECT(Grid2DPosition) {
    type.Base<engine::Behaviour>()
        .Field("row", &Grid2DPosition::row)
        .Field("col", &Grid2DPosition::col)
        .Method("SetPosition", &Grid2DPosition::SetPosition);
}

ZS_REFLECT(Grid2D) {
    // Lines, LinesParent and Map are not registered and remain plain C++ calls.
    type.Base<engine::Behaviour>()
        .Field("gridSize", &Grid2D::gridSize)
        .Field("cellSize", &Grid2D::cellSize)
        .Field("cellGap", &Grid2D::cellGap)
        .Field("sortingOrder", &Grid2D::sortingOrder)
        .Field("borderLineWidth", &Grid2D::borderLineWidth)
        .Field("horizontalLineWidth", &Grid2D::horizontalLineWidth)
        .Field("verticalLineWidth", &Grid2D::verticalLineWidth)
        .Field("borderMaterial", &Grid2D::borderMaterial)
        .Field("horizontalLineMaterial", &Grid2D::horizontalLineMaterial)
        .Field("verticalLineMaterial", &Grid2D::verticalLineMaterial)
        .Field("visualizeGrid", &Grid2D::visualizeGrid)
        .Field("putChildrenInGrid", &Grid2D::putChildrenInGrid)
        .Method("PlaceAtClosestGridPosition", &Grid2D::PlaceAtClosestGridPosition)
        .Method("WorldToCell", &Grid2D::WorldToCell)
        .Method("GetSnapOffset", &Grid2D::GetSnapOffset);
}
