/*
 * Places a group's children along a row, a column or a grid. Setters just mark the group dirty;
 * LateUpdate decides whether a pass is due and Rebuild runs it, gathering the children and handing
 * them to the subclass's Arrange, which positions them through Place. PreferredSize works from the
 * same child list and spacing rules, so it has to stay in step with Arrange.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/Fitters.h"

#include <algorithm>
#include <cmath>

namespace engine {

void LayoutGroup::SetPadding(RectOffset p) {
    padding_ = p;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    alignment_ = a;
    SetDirty();
}

// Refills one member buffer and returns a reference to it. The next call clears that buffer, so
// code looping over the result, such as Arrange, must not call Children or PreferredSize
// meanwhile.
const std::vector<RectTransform*>& LayoutGroup::Children() const {
    children_.clear();
    for (auto& child : Owner()->Children())
        if (child->ActiveInHierarchy())
            if (auto* rt = child->GetTransform()->AsRect()) children_.push_back(rt);
    return children_;
}

float LayoutGroup::AlignFraction(int axis) const {
    // Relies on the anchor values running row by row, three to a row: value 5 is column 2 and row
    // 1, giving 1 across and 0.5 down.
    const int a = static_cast<int>(alignment_);
    return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

float LayoutGroup::SizeOf(const RectTransform* child, int axis) {
    return child->GetRect().Size()[axis];
}

void LayoutGroup::Place(RectTransform* child, int axis, float position, float size) {
    // Axis 1 is measured from the top edge, so larger positions lie further down.
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                         position, size);
}

void LayoutGroup::Rebuild() {
    auto* rt = Owner()->GetTransform()->AsRect();
    if (!rt) return;
    // The fitter goes first because it may resize the rect that Arrange is about to fill.
    if (auto* fitter = GetComponent<ContentSizeFitter>(); fitter && fitter->IsActiveAndEnabled())
        fitter->Apply();
    const auto& children = Children();
    Arrange(rt->GetRect(), children);
    // The count and size recorded here are what LateUpdate compares against in later frames.
    lastCount_ = children.size();
    lastSize_ = rt->GetRect().Size();
    dirty_ = false;
}

void LayoutGroup::LateUpdate() {
    auto* rt = Owner()->GetTransform()->AsRect();
    if (!rt) return;
    if (!dirty_) {
        std::size_t count = 0;
        // Must use the same filter as Children, or the count would differ from lastCount_ and
        // force a rebuild every frame. Reordering siblings or resizing a child changes neither
        // count nor size, so those cases need SetDirty.
        for (auto& child : Owner()->Children())
            if (child->ActiveInHierarchy() && child->GetTransform()->AsRect()) ++count;
        if (count == lastCount_ && rt->GetRect().Size() == lastSize_) return;
    }
    Rebuild();
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    spacing_ = s;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildControl(bool width, bool height) {
    control_[0] = width;
    control_[1] = height;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetChildForceExpand(bool width, bool height) {
    expand_[0] = width;
    expand_[1] = height;
    SetDirty();
}

// Adds sizes and gaps along the main axis and takes the largest child across it. In a row, widths
// 50 and 30 with spacing 10 and padding of 5 on each side give 100.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const auto& children = Children();
    const int cross = 1 - axis_;
    float main = 0, across = 0;
    for (auto* c : children) {
        main += SizeOf(c, axis_);
        across = std::max(across, SizeOf(c, cross));
    }
    if (!children.empty()) main += spacing_ * static_cast<float>(children.size() - 1);
    Vector2 size;
    size[axis_] = main + PaddingTotal(axis_);
    size[cross] = across + PaddingTotal(cross);
    return size;
}

void HorizontalOrVerticalLayoutGroup::Arrange(const Rect& rect, const std::vector<RectTransform*>& children) {
    if (children.empty()) return;
    const int cross = 1 - axis_;
    const float n = static_cast<float>(children.size());
    const float available = rect.Size()[axis_] - PaddingTotal(axis_);
    float total = spacing_ * (n - 1);
    for (auto* c : children)
        total += SizeOf(c, axis_);
    // Free space left on the main axis, negative when the children overflow. With 200 available,
    // children of 50 and 30 and spacing 20, it is 100; shared, that makes slots of 100 and 80
    // starting at 0 and 120.
    const float extra = available - total;
    const bool share = expand_[axis_] && extra > 0;
    const float perChild = share ? extra / n : 0;
    // Shared space leaves nothing to align. Otherwise the whole run shifts by the alignment, and
    // an overflow of 40 centred starts 20 before the padding edge.
    float pos = PaddingStart(axis_) + (share ? 0 : extra * AlignFraction(axis_));
    const float availableCross = rect.Size()[cross] - PaddingTotal(cross);
    for (auto* c : children) {
        const float own = SizeOf(c, axis_);
        const float slot = own + perChild;
        const float size = control_[axis_] ? slot : own;
        // A child that is not controlled keeps its size and is aligned inside its wider slot.
        Place(c, axis_, pos + (slot - size) * AlignFraction(axis_), size);
        pos += slot + spacing_;

        // Filling the cross axis takes both control and forced expansion; with either one off, the
        // child keeps its size and is aligned.
        const float crossSize = control_[cross] && expand_[cross] ? availableCross : SizeOf(c, cross);
        Place(c, cross, PaddingStart(cross) + (availableCross - crossSize) * AlignFraction(cross), crossSize);
    }
}

void GridLayoutGroup::SetCellSize(Vector2 s) {
    cellSize_ = s;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(Vector2 s) {
    spacing_ = s;
    SetDirty();
}

void GridLayoutGroup::SetConstraint(Constraint c) {
    constraint_ = c;
    SetDirty();
}

void GridLayoutGroup::SetConstraintCount(int n) {
    // GridSize divides by this count, so it must not reach zero.
    constraintCount_ = std::max(n, 1);
    SetDirty();
}

Vector2Int GridLayoutGroup::GridSize(int n) const {
    if (n <= 0) return {0, 0};
    // Division rounded up, so a partly filled line counts: 7 children in lines of 3 need 3 lines.
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    switch (constraint_) {
    case Constraint::FixedColumnCount:
        return {constraintCount_, ceilDiv(n, constraintCount_)};
    case Constraint::FixedRowCount:
        return {ceilDiv(n, constraintCount_), constraintCount_};
    case Constraint::Flexible:
        break;
    }
    const auto* rt = Owner()->GetTransform()->AsRect();
    const float width = (rt ? rt->GetRect().width : 0) - Padding().Horizontal();
    const float step = cellSize_.x + spacing_.x;
    // A row of k cells has k - 1 gaps, so one extra spacing is added to the width before dividing:
    // width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 0.001 keeps
    // rounding error from losing a column that fits exactly. At least one column results, so the
    // division below is valid.
    const int cols =
        step > 0 ? std::max(1, static_cast<int>(std::floor((width + spacing_.x + 0.001f) / step))) : 1;
    return {cols, ceilDiv(n, cols)};
}

Vector2 GridLayoutGroup::PreferredSize() const {
    // With the flexible constraint the columns come from the current width, so the preferred size
    // depends on it too.
    const Vector2Int g = GridSize(static_cast<int>(Children().size()));
    auto extent = [&](int count, int axis) {
        return count > 0 ? count * cellSize_[axis] + (count - 1) * spacing_[axis] : 0.0f;
    };
    return {extent(g.x, 0) + Padding().Horizontal(), extent(g.y, 1) + Padding().Vertical()};
}

void GridLayoutGroup::Arrange(const Rect& rect, const std::vector<RectTransform*>& children) {
    const int n = static_cast<int>(children.size());
    const Vector2Int g = GridSize(n);
    // An empty grid has zero columns, which the divisions below could not take.
    if (n == 0) return;
    // Measures the cells in use rather than the whole grid, so that alignment centres what is
    // there: 2 children in 3 columns make a block 2 wide. Rows are recounted because filling goes
    // row by row: 4 children under 3 fixed rows get 2 columns and occupy 2 rows.
    const int usedCols = std::min(g.x, n);
    const int usedRows = (n + g.x - 1) / g.x;
    const Vector2 block(usedCols * cellSize_.x + (usedCols - 1) * spacing_.x,
                        usedRows * cellSize_.y + (usedRows - 1) * spacing_.y);
    const float startX = PaddingStart(0) + (rect.width - Padding().Horizontal() - block.x) * AlignFraction(0);
    const float startY = PaddingStart(1) + (rect.height - Padding().Vertical() - block.y) * AlignFraction(1);
    for (int i = 0; i < n; ++i) {
        const int col = i % g.x, row = i / g.x;
        Place(children[i], 0, startX + col * (cellSize_.x + spacing_.x), cellSize_.x);
        Place(children[i], 1, startY + row * (cellSize_.y + spacing_.y), cellSize_.y);
    }
}

} // namespace engine

ZS_REFLECT(engine::RectOffset) {
    using engine::RectOffset;
    type.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom)
        .Property("Horizontal", &RectOffset::Horizontal)
        .Property("Vertical", &RectOffset::Vertical);
}

ZS_REFLECT(engine::LayoutGroup) {
    using engine::LayoutGroup;
    type.Base<engine::Behaviour>()
        .SerializedProperty("Padding", &LayoutGroup::Padding, &LayoutGroup::SetPadding)
        .SerializedProperty("ChildAlignment", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment)
        .Property("PreferredSize", &LayoutGroup::PreferredSize)
        .Method("SetDirty", &LayoutGroup::SetDirty)
        .Method("Rebuild", &LayoutGroup::Rebuild);
}

ZS_REFLECT(engine::HorizontalOrVerticalLayoutGroup) {
    using G = engine::HorizontalOrVerticalLayoutGroup;
    // SetChildControl and SetChildForceExpand take both axes at once, so each single-axis property
    // passes the other axis's current value along unchanged.
    type.Base<engine::LayoutGroup>()
        .SerializedProperty("Spacing", &G::Spacing, &G::SetSpacing)
        .SerializedProperty("ChildControlWidth", &G::ChildControlWidth,
                  [](G& g, bool v) { g.SetChildControl(v, g.ChildControlHeight()); })
        .SerializedProperty("ChildControlHeight", &G::ChildControlHeight,
                  [](G& g, bool v) { g.SetChildControl(g.ChildControlWidth(), v); })
        .SerializedProperty("ChildForceExpandWidth", &G::ChildForceExpandWidth,
                  [](G& g, bool v) { g.SetChildForceExpand(v, g.ChildForceExpandHeight()); })
        .SerializedProperty("ChildForceExpandHeight", &G::ChildForceExpandHeight,
                  [](G& g, bool v) { g.SetChildForceExpand(g.ChildForceExpandWidth(), v); });
}

ZS_REFLECT(engine::HorizontalLayoutGroup) {
    type.Base<engine::HorizontalOrVerticalLayoutGroup>();
}

ZS_REFLECT(engine::VerticalLayoutGroup) {
    type.Base<engine::HorizontalOrVerticalLayoutGroup>();
}

ZS_REFLECT(engine::GridLayoutGroup::Constraint) {
    using C = engine::GridLayoutGroup::Constraint;
    type.Name("GridLayoutGroup.Constraint")
        .Enum("Flexible", C::Flexible)
        .Enum("FixedColumnCount", C::FixedColumnCount)
        .Enum("FixedRowCount", C::FixedRowCount);
}

ZS_REFLECT(engine::GridLayoutGroup) {
    using G = engine::GridLayoutGroup;
    // Registered through the setters, so a write here marks the layout dirty and keeps the
    // constraint count at 1 or more.
    type.Base<engine::LayoutGroup>()
        .SerializedProperty("CellSize", &G::CellSize, &G::SetCellSize)
        .SerializedProperty("Spacing", &G::Spacing, &G::SetSpacing)
        .SerializedProperty("Constraint", &G::GetConstraint, &G::SetConstraint)
        .SerializedProperty("ConstraintCount", &G::ConstraintCount, &G::SetConstraintCount);
}
