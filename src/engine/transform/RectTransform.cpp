/*
 * Derives a rectangle and a local position from anchors, pivot, anchored position and size delta,
 * measured against the parent's rectangle. Setters store their values and call MarkDirty, which
 * also reaches the children, since their results depend on this rectangle. GetRect recomputes
 * lazily and asks the parent first, so a refresh climbs the chain of rectangles. The base class
 * reads LocalPosition when it builds the world matrix, and SetLocalPosition runs the same formula
 * backwards.
 */
#include "engine/transform/RectTransform.h"

#include "engine/reflect/Reflect.h"

namespace engine {

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    MarkDirty();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    MarkDirty();
}

void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    MarkDirty();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    MarkDirty();
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    anchoredPosition_ = {v.x, v.y};
    // Depth has no anchor, so z lives in the base field; LocalPosition here takes only z from that
    // field.
    localPosition_.z = v.z;
    MarkDirty();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    MarkDirty();
}

// Moves the lower-left corner while the upper-right one stays put. With pivot 0.5, size delta 100
// and position 0, OffsetMin is -50; setting it to -30 gives d = 20, size delta 80 and position 10,
// so OffsetMax is still 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    // The difference must be taken before either field changes, because OffsetMin is computed from
    // both.
    const Vector2 d = v - OffsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2::Scale(d, Vector2::One() - pivot_);
    MarkDirty();
}

// The mirror case: the lower-left corner stays, so the pivot moves by its own share of the growth.
void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 d = v - OffsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Vector2::Scale(d, pivot_);
    MarkDirty();
}

// An empty parent rectangle makes the anchors' span zero, so the size is then just sizeDelta_.
engine::Rect RectTransform::ParentRect() const {
    const Transform* p = Parent();
    const RectTransform* rp = p ? p->AsRect() : nullptr;
    return rp ? rp->GetRect() : engine::Rect{};
}

// Picks the point between the two anchors at the pivot's fraction. For a parent 200 wide starting
// at x = -100, anchors 0 and 1 with pivot 0.25 give -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference(const engine::Rect& parent) const {
    const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parent.Position() + Vector2::Scale(parent.Size(), anchor);
}

const engine::Rect& RectTransform::GetRect() const {
    if (layoutDirty_) {
        const engine::Rect parent = ParentRect();
        // Stretched anchors add their share of the parent: with a parent 400 wide, anchors 0 and 1
        // and a size delta of -20, the width is 380. A pivot of 0.5 then puts the left side at
        // -190.
        const Vector2 size = Vector2::Scale(parent.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
        rect_ = engine::Rect(-Vector2::Scale(pivot_, size), size);
        layoutDirty_ = false;
    }
    return rect_;
}

// Solves GetRect's size formula for sizeDelta_. In a parent 400 wide, anchors 0.25 and 0.75 span
// 200, so a requested size of 150 stores -50. The result holds for the parent's present size; with
// spread anchors it changes when the parent resizes.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const float parentSize = ParentRect().Size()[i];
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    MarkDirty();
}

// Both anchors land on the same edge, so the size no longer depends on the parent's. The other
// axis is left alone.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = edge == Edge::Left || edge == Edge::Right ? 0 : 1;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin_[i] = anchor;
    anchorMax_[i] = anchor;
    sizeDelta_[i] = size;
    // The pivot's distance from the chosen edge is the inset plus its share of the size.
    const float fromEdge = inset + size * (fromEnd ? 1 - pivot_[i] : pivot_[i]);
    // Positions grow to the right and up, so moving inward from the right or top edge is negative.
    // Right with inset 10, size 100 and pivot 0.5 gives -(10 + 50) = -60.
    anchoredPosition_[i] = fromEnd ? -fromEdge : fromEdge;
    MarkDirty();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const engine::Rect& r = GetRect();
    return {Vector3(r.XMin(), r.YMin()), Vector3(r.XMin(), r.YMax()), Vector3(r.XMax(), r.YMax()),
            Vector3(r.XMax(), r.YMin())};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Matrix4x4& m = LocalToWorldMatrix();
    for (auto& c : corners) c = m.MultiplyPoint3x4(c);
    return corners;
}

// Not cached here: it follows the parent's current rectangle, so a resized parent moves this
// transform without any field changing.
Vector3 RectTransform::LocalPosition() const {
    const Vector2 p = AnchorReference(ParentRect()) + anchoredPosition_;
    return {p.x, p.y, localPosition_.z};
}

// Only the anchored position and z absorb the move; anchors, pivot and size stay as they are.
void RectTransform::SetLocalPosition(Vector3 p) {
    anchoredPosition_ = Vector2(p.x, p.y) - AnchorReference(ParentRect());
    localPosition_.z = p.z;
    MarkDirty();
}

// A source without a rectangle leaves this transform's own anchors, pivot and size in place.
void RectTransform::AdoptLocalPose(const Transform& from) {
    localRotation_ = from.LocalRotation();
    localScale_ = from.LocalScale();
    if (const RectTransform* r = from.AsRect()) {
        anchorMin_ = r->anchorMin_;
        anchorMax_ = r->anchorMax_;
        pivot_ = r->pivot_;
        sizeDelta_ = r->sizeDelta_;
    }
    // Must come last: it converts the position using the anchors and pivot copied above, and it
    // marks everything dirty. The anchored position is recomputed rather than copied, so the local
    // position matches even under a differently sized parent.
    SetLocalPosition(from.LocalPosition());
}

} // namespace engine

ZS_REFLECT(engine::RectTransform::Axis) {
    type.Enum("Horizontal", engine::RectTransform::Axis::Horizontal)
        .Enum("Vertical", engine::RectTransform::Axis::Vertical);
}

ZS_REFLECT(engine::RectTransform::Edge) {
    using E = engine::RectTransform::Edge;
    type.Enum("Left", E::Left).Enum("Right", E::Right).Enum("Top", E::Top).Enum("Bottom", E::Bottom);
}

ZS_REFLECT(engine::RectTransform) {
    using engine::RectTransform;
    // Rect has no setter, and its lambda returns a copy rather than a reference to the cached
    // rectangle.
    type.Base<engine::Transform>()
        .Property("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("AnchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("AnchoredPosition3D", &RectTransform::AnchoredPosition3D, &RectTransform::SetAnchoredPosition3D)
        .Property("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("OffsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin)
        .Property("OffsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax)
        .Property("Rect", [](const RectTransform& r) { return r.GetRect(); })
        .Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors)
        .Method("SetInsetAndSizeFromParentEdge", &RectTransform::SetInsetAndSizeFromParentEdge);
}
