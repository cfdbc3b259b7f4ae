// Layout groups: children placed in a row, a column or a grid inside the group's rect, less its padding.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/text/TextLayout.h"
#include <vector>

namespace engine {

class RectTransform;

/// Something with a size it would like, for a content size fitter.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual Vector2 PreferredSize() const = 0;
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

/// Children are the active direct children with rect transforms, in sibling order. Layout runs in
/// LateUpdate when marked dirty, when the number of such children changes or when the rect's size
/// changes; Rebuild does it at once. A content size fitter on the same object is applied first.
class LayoutGroup : public Behaviour, public ILayoutElement {
public:
    const RectOffset& Padding() const { return padding_; }
    void SetPadding(RectOffset p);
    TextAnchor ChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a);
    void SetDirty() { dirty_ = true; }
    void Rebuild();

    void OnEnable() override { SetDirty(); }
    void LateUpdate() override;

protected:
    virtual void Arrange(const Rect& rect, const std::vector<RectTransform*>& children) = 0;
    const std::vector<RectTransform*>& Children() const;
    /// 0 at the left (axis 0) or top (axis 1), 0.5 in the middle, 1 at the right or bottom.
    float AlignFraction(int axis) const;
    float PaddingStart(int axis) const { return axis == 0 ? padding_.left : padding_.top; }
    float PaddingTotal(int axis) const { return axis == 0 ? padding_.Horizontal() : padding_.Vertical(); }
    /// Sets the child's position (from the group's left or top edge) and size on one axis.
    static void Place(RectTransform* child, int axis, float position, float size);
    static float SizeOf(const RectTransform* child, int axis);

private:
    RectOffset padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool dirty_ = true;
    std::size_t lastCount_ = 0;
    Vector2 lastSize_;
    mutable std::vector<RectTransform*> children_;
};

/// A row (axis 0) or a column (axis 1). Sizes come from the children unless the group controls them;
/// forced expansion shares the free space among the children's slots.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s);
    bool ChildControlWidth() const { return control_[0]; }
    bool ChildControlHeight() const { return control_[1]; }
    void SetChildControl(bool width, bool height);
    bool ChildForceExpandWidth() const { return expand_[0]; }
    bool ChildForceExpandHeight() const { return expand_[1]; }
    void SetChildForceExpand(bool width, bool height);
    Vector2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}
    void Arrange(const Rect& rect, const std::vector<RectTransform*>& children) override;

private:
    int axis_;
    float spacing_ = 0;
    bool control_[2] = {false, false};
    bool expand_[2] = {true, true};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

/// Cells of cellSize filled row by row from the upper left; the block of cells is placed by the alignment.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 s);
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 s);
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint c);
    /// At least 1.
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n);
    /// Columns and rows for n children at the group's current width.
    Vector2Int GridSize(int n) const;
    Vector2 PreferredSize() const override;

protected:
    void Arrange(const Rect& rect, const std::vector<RectTransform*>& children) override;

private:
    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

} // namespace engine
