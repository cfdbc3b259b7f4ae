/*
 * Sizes rects from their content, from their own other side, or from their parent.
 * ContentSizeFitter copies a layout element's preferred size to the chosen axes, and
 * AspectRatioFitter derives sizes from a width / height ratio. Both work through Apply, run from
 * LateUpdate, except that a ContentSizeFitter beside a LayoutGroup leaves the call to the group.
 * Values that already match are not written again.
 */
#include "engine/ui/Fitters.h"

#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace engine {
namespace {

// Setting a size marks the transforms dirty, so only real changes are written.
void SetSize(RectTransform* rt, int axis, float size) {
    // Axis 0 is the width and 1 the height, the same numbering as fit_ and the Vector2 index.
    if (rt->GetRect().Size()[axis] != size)
        rt->SetSizeWithCurrentAnchors(
            axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

} // namespace

void ContentSizeFitter::Apply() {
    auto* rt = Owner()->GetTransform()->AsRect();
    if (!rt) return;
    const ILayoutElement* element = nullptr;
    // The first layout element in component order decides the size. Each failed cast sets element
    // back to null, so it stays null when none is found.
    for (auto& c : Owner()->Components())
        if ((element = dynamic_cast<const ILayoutElement*>(c.get()))) break;
    if (!element) return;
    const Vector2 preferred = element->PreferredSize();
    for (int axis = 0; axis < 2; ++axis)
        if (fit_[axis] == FitMode::PreferredSize) SetSize(rt, axis, preferred[axis]);
}

void ContentSizeFitter::LateUpdate() {
    if (!GetComponent<LayoutGroup>()) Apply();
}

void AspectRatioFitter::SetAspectRatio(float r) {
    // Apply divides by the ratio, so zero and negative values are raised to 0.001.
    ratio_ = std::max(r, 0.001f);
}

void AspectRatioFitter::Apply() {
    auto* rt = Owner()->GetTransform()->AsRect();
    if (!rt || mode_ == AspectMode::None) return;
    const Rect own = rt->GetRect();
    switch (mode_) {
    case AspectMode::None:
        return;
    case AspectMode::WidthControlsHeight:
        // At ratio 2, a width of 200 gives a height of 100.
        SetSize(rt, 1, own.width / ratio_);
        return;
    case AspectMode::HeightControlsWidth:
        SetSize(rt, 0, own.height * ratio_);
        return;
    // These two modes need the parent's size and carry on below the switch.
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent:
        break;
    }
    const Transform* parent = rt->Parent();
    const RectTransform* prt = parent ? parent->AsRect() : nullptr;
    // Without a parent rect there is nothing to fit into or surround.
    if (!prt) return;
    const Vector2 p = prt->GetRect().Size();
    // First attempt: the parent's full width, with the height following from the ratio.
    Vector2 size(p.x, p.x / ratio_);
    const bool tooTall = size.y > p.y;
    // Fit changes to full height when the first attempt is too tall, envelope when it is not. In a
    // 200x100 parent at ratio 1 the attempt is 200x200: fit takes 100x100, envelope keeps 200x200.
    if (tooTall == (mode_ == AspectMode::FitInParent)) size = Vector2(p.y * ratio_, p.y);
    // Stretched over the parent, then pulled in (or out) to the size.
    const Vector2 delta = size - p;
    // With the anchors on the parent's corners, the size delta is the difference from the parent's
    // size: 100x100 in a 200x100 parent needs (-100, 0).
    if (rt->AnchorMin() != Vector2::Zero() || rt->AnchorMax() != Vector2::One() || rt->SizeDelta() != delta ||
        rt->AnchoredPosition() != Vector2::Zero()) {
        rt->SetAnchorMin(Vector2::Zero());
        rt->SetAnchorMax(Vector2::One());
        rt->SetAnchoredPosition(Vector2::Zero());
        rt->SetSizeDelta(delta);
    }
}

} // namespace engine

ZS_REFLECT(engine::ContentSizeFitter::FitMode) {
    using M = engine::ContentSizeFitter::FitMode;
    type.Name("ContentSizeFitter.FitMode")
        .Enum("Unconstrained", M::Unconstrained)
        .Enum("PreferredSize", M::PreferredSize);
}

ZS_REFLECT(engine::ContentSizeFitter) {
    using F = engine::ContentSizeFitter;
    type.Base<engine::Behaviour>()
        .SerializedProperty("HorizontalFit", &F::HorizontalFit, &F::SetHorizontalFit)
        .SerializedProperty("VerticalFit", &F::VerticalFit, &F::SetVerticalFit);
}

ZS_REFLECT(engine::AspectRatioFitter::AspectMode) {
    using M = engine::AspectRatioFitter::AspectMode;
    type.Name("AspectRatioFitter.AspectMode")
        .Enum("None", M::None)
        .Enum("WidthControlsHeight", M::WidthControlsHeight)
        .Enum("HeightControlsWidth", M::HeightControlsWidth)
        .Enum("FitInParent", M::FitInParent)
        .Enum("EnvelopeParent", M::EnvelopeParent);
}

ZS_REFLECT(engine::AspectRatioFitter) {
    using F = engine::AspectRatioFitter;
    // GetAspectMode is registered as AspectMode, a name that in the class belongs to the nested
    // enum.
    type.Base<engine::Behaviour>()
        .SerializedProperty("AspectMode", &F::GetAspectMode, &F::SetAspectMode)
        .SerializedProperty("AspectRatio", &F::AspectRatio, &F::SetAspectRatio);
}
