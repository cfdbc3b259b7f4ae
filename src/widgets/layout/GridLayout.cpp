/*
 * Arranges an object's children in a grid centred on that object and slides the whole block a
 * column or row at a time. The layout takes its pitch from the first child, derives whichever of
 * columns and rows is not fixed, and places the children in world space around the object. The
 * move methods all go through one bounded step that relies on the cell size and counts of the last
 * layout, so a layout has to come before paging. Since placement is relative to the object, a
 * later layout keeps the paged position.
 */
#include "widgets/layout/GridLayout.h"

#include "widgets/layout/FixedSizeCharacter.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <algorithm>

namespace ZestLib {

engine::Vector3 LetterCellSize(const engine::SceneObject& object) {
    const auto* letter = object.GetComponentInChildren<FixedSizeCharacter>();
    return letter ? letter->size() : engine::Vector3{};
}

// The checks run even with `synchronize` off, so a bad count is logged on every update until it is
// corrected.
void GridLayout::Update() {
    if (constraints == Constraints::FixedColumnCount && columns <= 0) {
        engine::Debug::LogError("Number of columns must be greater than 0 when using a fixed column count.", this);
        return;
    }
    if (constraints == Constraints::FixedRowCount && rows <= 0) {
        engine::Debug::LogError("Number of rows must be greater than 0 when using a fixed row count.", this);
        return;
    }
    if (synchronize) Layout();
}

void GridLayout::Layout() {
    engine::SceneObject* self = Owner();
    const int count = self->ChildCount();
    if (count == 0) return;
    const bool byColumns = constraints == Constraints::FixedColumnCount;
    // The same limits as in `Update`, needed here because `Layout` can also be called directly and
    // divides by the fixed count below.
    if ((byColumns && columns <= 0) || (!byColumns && rows <= 0)) return;
    // The first child sets the cell for all; without a letter the size is zero and just the
    // padding separates the children.
    const engine::Vector3 cell = LetterCellSize(*self->GetChild(0));
    colSize = cell.x;
    rowSize = cell.y;
    // Integer division rounded up, so a partly filled last line still counts: 5 children in 2
    // columns give (5 + 1) / 2 = 3 rows.
    if (byColumns) rows = (count + columns - 1) / columns;
    else columns = (count + rows - 1) / rows;
    const float width = colSize * static_cast<float>(columns), height = rowSize * static_cast<float>(rows);
    const engine::Vector3 at = self->GetTransform()->Position();
    // Gaps lie only between cells, hence one fewer than the columns. Two columns of 10 with
    // padding 2 span 22, so they start at 11 left of the centre and 1 right of it.
    const float left = at.x - (width + padding.x * static_cast<float>(std::max(0, columns - 1))) / 2;
    const float top = at.y + (height + padding.y * static_cast<float>(std::max(0, rows - 1))) / 2;
    for (int i = 0; i < count; ++i) {
        // Fixed columns fill row by row, fixed rows column by column: with 2 columns child 3 goes
        // to column 1, row 1.
        const int column = byColumns ? i % columns : i / rows;
        const int row = byColumns ? i / columns : i % rows;
        engine::Transform* t = self->GetChild(i)->GetTransform();
        const engine::Vector3 p = t->Position();
        t->SetPosition({left + (colSize + padding.x) * static_cast<float>(column),
                        top - (rowSize + padding.y) * static_cast<float>(row), p.z});
    }
}

void GridLayout::Step(Constraints needed, int by, engine::Vector3 shift) {
    if (constraints != needed) {
        engine::Debug::LogError(needed == Constraints::FixedRowCount ? "Moving horizontally requires a fixed row count"
                                                                      : "Moving vertically requires a fixed column count",
                                this);
        return;
    }
    const int limit = needed == Constraints::FixedRowCount ? columns : rows;
    // A step past either end is dropped silently, leaving both index and position as they were, so
    // the two stay in step.
    if (offsetIndex + by < 0 || offsetIndex + by > limit) return;
    offsetIndex += by;
    engine::Transform* t = Owner()->GetTransform();
    t->SetPosition(t->Position() + shift);
}

void GridLayout::MoveLeft() { Step(Constraints::FixedRowCount, -1, {colSize + padding.x, 0, 0}); }
// Going right raises the index but shifts the object towards −x, bringing the next column to where
// the current one was.
void GridLayout::MoveRight() { Step(Constraints::FixedRowCount, 1, {-(colSize + padding.x), 0, 0}); }
void GridLayout::MoveUp() { Step(Constraints::FixedColumnCount, -1, {0, rowSize + padding.y, 0}); }
void GridLayout::MoveDown() { Step(Constraints::FixedColumnCount, 1, {0, -(rowSize + padding.y), 0}); }

} // namespace ZestLib

ZS_REFLECT(ZestLib::GridLayout::Constraints) {
    using C = ZestLib::GridLayout::Constraints;
    type.Enum("FixedColumnCount", C::FixedColumnCount).Enum("FixedRowCount", C::FixedRowCount);
}

ZS_REFLECT(ZestLib::GridLayout) {
    using T = ZestLib::GridLayout;
    type.Base<engine::Behaviour>()
        .Field("columns", &T::columns)
        .Field("rows", &T::rows)
        .Field("constraints", &T::constraints)
        .Field("synchronize", &T::synchronize)
        .Field("padding", &T::padding)
        .Field("colSize", &T::colSize)
        .Field("rowSize", &T::rowSize)
        .Field("offsetIndex", &T::offsetIndex)
        .Method("Layout", &T::Layout)
        .Method("MoveLeft", &T::MoveLeft)
        .Method("MoveRight", &T::MoveRight)
        .Method("MoveUp", &T::MoveUp)
        .Method("MoveDown", &T::MoveDown);
}
