// RectTransform: a transform laid out as a rectangle relative to its parent's rectangle.
#pragma once

#include "engine/math/Rect.h"
#include "engine/transform/Transform.h"

#include <array>

namespace engine {

/// The anchors are fractions of the parent's rectangle; anchoredPosition places the pivot relative to the
/// anchor point, sizeDelta is the size beyond the anchors' span. Under a parent without a rectangle the
/// parent's rectangle is empty at its origin. The local position is derived from these, so a parent that
/// resizes carries its children along.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform* AsRect() override { return this; }
    const RectTransform* AsRect() const override { return this; }

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v);
    Vector3 AnchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition_.z}; }
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    /// The lower-left corner's offset from the lower-left anchor, and the upper-right from the upper-right.
    Vector2 OffsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_); }
    void SetOffsetMax(Vector2 v);

    /// The rectangle in this transform's own space (its pivot at the origin).
    const engine::Rect& GetRect() const;
    /// Keeps the anchors and the anchored position, setting the size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors to one edge of the parent, inset from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// Corners in own space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    /// The same corners in world space.
    std::array<Vector3, 4> GetWorldCorners() const;

    Vector3 LocalPosition() const override;
    void SetLocalPosition(Vector3 p) override;
    void AdoptLocalPose(const Transform& from) override;

private:
    /// The parent's rectangle, in the parent's space.
    engine::Rect ParentRect() const;
    /// Where the pivot sits when anchoredPosition is zero, in the parent's space.
    Vector2 AnchorReference(const engine::Rect& parent) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    mutable engine::Rect rect_;
};

} // namespace engine
