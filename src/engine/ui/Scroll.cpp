/*
 * Implements a scrollbar and a scrolling view that can drive each other. The scrollbar turns a 0
 * to 1 value into handle anchors and pointer drags back into a value. The scroll view measures its
 * content in the viewport's local space, and dragging, inertia and normalized positions all move
 * it through MoveContent. LateUpdate compares the content's position with lastContent_ to find the
 * drag speed and to decide when to refresh the bars and notify listeners.
 */
#include "engine/ui/Scroll.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Vertical(Scrollbar::Direction d) {
    return d == Scrollbar::Direction::BottomToTop || d == Scrollbar::Direction::TopToBottom;
}
// In these directions value 0 puts the handle at the right or top end.
bool Reversed(Scrollbar::Direction d) {
    return d == Scrollbar::Direction::RightToLeft || d == Scrollbar::Direction::TopToBottom;
}

} // namespace

void Scrollbar::SetValue(float value) {
    Set(value, true);
}
void Scrollbar::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Scrollbar::Set(float value, bool notify) {
    // Non-finite input becomes 0 first, since clamp would let a NaN through.
    value = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
    // Snaps to evenly spaced stops: 5 steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.6 becomes 0.5.
    // With 0 or 1 steps the value stays continuous, which also avoids dividing by zero.
    if (steps_ > 1) value = std::round(value * (steps_ - 1)) / (steps_ - 1);
    const bool changed = value != value_;
    value_ = value;
    UpdateHandle();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float size) {
    size_ = std::clamp(size, 0.0f, 1.0f);
    UpdateHandle();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    steps_ = std::max(steps, 0);
    // Snaps the present value to the new stops, raising onValueChanged if that moves it.
    Set(value_, true);
}

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateHandle();
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    handle_.Reset(handle);
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    RectTransform* h = handle_.Get();
    if (!h) return;
    const int axis = Vertical(direction_) ? 1 : 0;
    // The handle travels over the part it does not cover: value 0.5 with size 0.2 spans 0.4 to
    // 0.6. Reversed, value 0.25 spans 0.6 to 0.8 instead of 0.2 to 0.4.
    float lo = value_ * (1 - size_);
    if (Reversed(direction_)) lo = 1 - size_ - lo;
    Vector2 min = h->AnchorMin(), max = h->AnchorMax();
    min[axis] = lo;
    max[axis] = lo + size_;
    // Across the bar the handle's anchors span its parent's full extent.
    min[1 - axis] = 0;
    max[1 - axis] = 1;
    h->SetAnchorMin(min);
    h->SetAnchorMax(max);
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
    OnDrag(data);
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsInteractable()) return;
    const auto* rt = Owner()->GetTransform()->AsRect();
    if (!rt) return;
    const int axis = Vertical(direction_) ? 1 : 0;
    const Rect r = rt->GetRect();
    const Vector2 local = Vector2(rt->InverseTransformPoint(Vector3(data.position)));
    // The handle's free travel. A handle of size 1 has none, and the division below needs a
    // positive length. On a bar 100 wide with size 0.2 it is 80, so a pointer 50 from the left
    // gives (50 - 10) / 80 = 0.5.
    const float length = (axis ? r.height : r.width) * (1 - size_);
    if (length <= 0) return;
    // The handle's centre follows the pointer.
    float v = (local[axis] - (axis ? r.y : r.x) - (axis ? r.height : r.width) * size_ / 2) / length;
    if (Reversed(direction_)) v = 1 - v;
    SetValue(v);
}

// Falls back to this object's own rect transform when no viewport is set; the result can still be
// null.
RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return Owner()->GetTransform()->AsRect();
}

void ScrollRect::SetDecelerationRate(float rate) {
    // The rate is the share of speed left after one second: 0 stops the content at once and 1
    // keeps it gliding.
    deceleration_ = std::clamp(rate, 0.0f, 1.0f);
}

Rect ScrollRect::ContentInView() const {
    RectTransform* content = content_.Get();
    RectTransform* view = Viewport();
    if (!content || !view) return {};
    Vector2 lo{}, hi{};
    bool first = true;
    // Takes the box around all four corners, so content that is scaled or rotated relative to the
    // viewport is still measured in the viewport's units.
    for (const Vector3& c : content->GetWorldCorners()) {
        const Vector2 p(view->InverseTransformPoint(c));
        lo = first ? p : Vector2::Min(lo, p);
        hi = first ? p : Vector2::Max(hi, p);
        first = false;
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

float ScrollRect::Normalized(int axis) const {
    RectTransform* view = Viewport();
    if (!content_ || !view) return 0;
    const Rect c = ContentInView(), v = view->GetRect();
    // The length that does not fit in the view. Content 300 high in a view of 100 hides 200; with
    // its bottom 50 below the view's, the position is 50 / 200 = 0.25. Content that fits reports
    // 0.
    const float hidden = c.Size()[axis] - v.Size()[axis];
    if (hidden <= 0) return 0;
    return (v.Min()[axis] - c.Min()[axis]) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* view = Viewport();
    if (!content_ || !view) return;
    const Rect c = ContentInView(), v = view->GetRect();
    const float hidden = c.Size()[axis] - v.Size()[axis];
    if (hidden <= 0) return;
    Vector2 delta;
    // Inverse of Normalized: finds where the content's lower edge must lie for the value and moves
    // by the difference.
    delta[axis] = (v.Min()[axis] - std::clamp(value, 0.0f, 1.0f) * hidden) - c.Min()[axis];
    MoveContent(delta);
    // Recorded here so that LateUpdate does not take this move for a new change and raise the
    // event again.
    lastContent_ = ContentInView().Position();
    SyncBars();
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    // Each axis is applied separately, so onValueChanged can be raised twice, the first time
    // before y has been set.
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::MoveContent(Vector2 viewDelta) {
    RectTransform* content = content_.Get();
    RectTransform* view = Viewport();
    if (!content || !view || viewDelta == Vector2::Zero()) return;
    // The delta is in the viewport's local units and is converted to world space as a direction,
    // without the viewport's position.
    content->SetPosition(content->Position() + view->TransformVector(Vector3(viewDelta)));
}

// Pulls the content back so no gap shows at an edge, and returns the correction, from which
// LateUpdate learns that an axis has hit its end. Content longer than the view can leave a gap at
// one end at most, so the two edge tests exclude each other.
Vector2 ScrollRect::Clamp() {
    RectTransform* view = Viewport();
    if (!content_ || !view) return {};
    const Rect c = ContentInView(), v = view->GetRect();
    Vector2 fix;
    for (int axis = 0; axis < 2; ++axis) {
        const float cMin = c.Min()[axis], cMax = c.Max()[axis], vMin = v.Min()[axis], vMax = v.Max()[axis];
        if (c.Size()[axis] <= v.Size()[axis])
            fix[axis] = axis == 0 ? vMin - cMin : vMax - cMax; // short content sits at the left or top
        else if (cMin > vMin)
            fix[axis] = vMin - cMin;
        else if (cMax < vMax)
            fix[axis] = vMax - cMax;
    }
    MoveContent(fix);
    return fix;
}

Vector2 ScrollRect::ViewPoint(Vector2 screen) const {
    RectTransform* view = Viewport();
    return view ? Vector2(view->InverseTransformPoint(Vector3(screen))) : screen;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !content_) return;
    dragging_ = true;
    velocity_ = {};
    dragStartPointer_ = ViewPoint(data.position);
    dragStartContent_ = ContentInView().Position();
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || data.button != PointerButton::Left) return;
    // Worked out from the start of the drag rather than step by step, so after pulling 80 past the
    // end the pointer must come back 80 before the content moves again.
    Vector2 target = dragStartContent_ + (ViewPoint(data.position) - dragStartPointer_);
    const Vector2 now = ContentInView().Position();
    if (!horizontal_) target.x = now.x;
    if (!vertical_) target.y = now.y;
    MoveContent(target - now);
    Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    // The velocity is kept, so LateUpdate can carry the content on.
    if (data.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnEnable() {
    // Gives LateUpdate a true starting point, so it does not see a jump from an old position.
    lastContent_ = ContentInView().Position();
    Listen(hbar_.Get(), 0, hbarHook_);
    Listen(vbar_.Get(), 1, vbarHook_);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    if (auto* b = hbar_.Get()) b->onValueChanged.RemoveListener(hbarHook_);
    if (auto* b = vbar_.Get()) b->onValueChanged.RemoveListener(vbarHook_);
}

void ScrollRect::Listen(Scrollbar* bar, int axis, Connection& c) {
    // A bar assigned while this is inactive gets its listener later, from OnEnable.
    if (!bar || !IsActiveAndEnabled()) return;
    c = bar->onValueChanged.AddListener(this, [this, axis](float v) {
        // A bar's change moves the content, which in turn refreshes the bars; the flag stops that
        // refresh from coming back here.
        if (!syncing_) SetNormalized(axis, v);
    });
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    // Must precede the two lines below: they replace both the bar and the connection, and the old
    // bar would go on scrolling the content.
    if (auto* old = hbar_.Get()) old->onValueChanged.RemoveListener(hbarHook_);
    hbar_.Reset(bar);
    Listen(bar, 0, hbarHook_);
    SyncBars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    if (auto* old = vbar_.Get()) old->onValueChanged.RemoveListener(vbarHook_);
    vbar_.Reset(bar);
    Listen(bar, 1, vbarHook_);
    SyncBars();
}

void ScrollRect::SyncBars() {
    RectTransform* view = Viewport();
    if (!content_ || !view) return;
    syncing_ = true;
    const Rect c = ContentInView(), v = view->GetRect();
    Scrollbar* bars[2] = {hbar_.Get(), vbar_.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        if (!bars[axis]) continue;
        // The handle shows the visible share: a view of 100 over content of 400 gives 0.25. Empty
        // content fills the bar.
        const float size = c.Size()[axis] > 0 ? std::min(v.Size()[axis] / c.Size()[axis], 1.0f) : 1.0f;
        bars[axis]->SetSize(size);
        bars[axis]->SetValueWithoutNotify(Normalized(axis));
    }
    syncing_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content_) return;
    // Unscaled time lets scrolling go on while game time is slowed or stopped. The zero check
    // protects the division by dt below.
    const float dt = Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    const Vector2 before = lastContent_;
    if (dragging_) {
        const Vector2 moved = (ContentInView().Position() - before) / dt;
        // Blends towards the latest speed, with weight 0.2 at a dt of 0.02 and full weight from
        // 0.1 up. Frames without movement pull it down, so holding still before release weakens
        // the glide.
        velocity_ = Vector2::Lerp(velocity_, moved, std::min(dt * 10, 1.0f));
    } else if (velocity_ != Vector2::Zero()) {
        if (!inertia_) {
            velocity_ = {};
        } else {
            // Raising the rate to dt makes the slowdown independent of the frame rate: at rate
            // 0.1, a speed of 200 falls to 20 in one second.
            velocity_ *= std::pow(deceleration_, dt);
            // The decay alone would approach zero without reaching it, so speeds below 1 unit per
            // second are cut off.
            if (std::fabs(velocity_.x) < 1) velocity_.x = 0;
            if (std::fabs(velocity_.y) < 1) velocity_.y = 0;
            Vector2 step = velocity_ * dt;
            if (!horizontal_) step.x = 0, velocity_.x = 0;
            if (!vertical_) step.y = 0, velocity_.y = 0;
            MoveContent(step);
            // A correction means the content reached an end, so the speed on that axis is dropped.
            const Vector2 fix = Clamp();
            if (fix.x != 0) velocity_.x = 0;
            if (fix.y != 0) velocity_.y = 0;
        }
    }
    lastContent_ = ContentInView().Position();
    // Catches drags, inertia and moves made by other code alike, with one refresh and one event
    // per frame.
    if (lastContent_ != before) {
        SyncBars();
        onValueChanged.Invoke(NormalizedPosition());
    }
}

} // namespace engine

ZS_REFLECT(engine::Scrollbar::Direction) {
    using D = engine::Scrollbar::Direction;
    type.Name("Scrollbar.Direction")
        .Enum("LeftToRight", D::LeftToRight)
        .Enum("RightToLeft", D::RightToLeft)
        .Enum("BottomToTop", D::BottomToTop)
        .Enum("TopToBottom", D::TopToBottom);
}

ZS_REFLECT(engine::Scrollbar) {
    using engine::Scrollbar;
    type.Base<engine::Selectable>()
        .Field("onValueChanged", &Scrollbar::onValueChanged)
        .Property("Value", &Scrollbar::Value, &Scrollbar::SetValue)
        .SerializedProperty("Size", &Scrollbar::Size, &Scrollbar::SetSize)
        .SerializedProperty("NumberOfSteps", &Scrollbar::NumberOfSteps, &Scrollbar::SetNumberOfSteps)
        .SerializedProperty("Direction", &Scrollbar::GetDirection, &Scrollbar::SetDirection)
        .SerializedProperty("HandleRect", &Scrollbar::HandleRect, &Scrollbar::SetHandleRect)
        .Method("SetValueWithoutNotify", &Scrollbar::SetValueWithoutNotify);
}

ZS_REFLECT(engine::ScrollRect) {
    using engine::ScrollRect;
    // Reading Viewport with none assigned yields the object's own rect transform, as the getter
    // includes the fallback. The scrollbar setters also move the listeners over to the new bar.
    type.Base<engine::Behaviour>()
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .SerializedProperty("Content", &ScrollRect::Content, &ScrollRect::SetContent)
        .SerializedProperty("Viewport", &ScrollRect::Viewport, &ScrollRect::SetViewport)
        .SerializedProperty("Horizontal", &ScrollRect::Horizontal, &ScrollRect::SetHorizontal)
        .SerializedProperty("Vertical", &ScrollRect::Vertical, &ScrollRect::SetVertical)
        .SerializedProperty("Inertia", &ScrollRect::Inertia, &ScrollRect::SetInertia)
        .SerializedProperty("DecelerationRate", &ScrollRect::DecelerationRate, &ScrollRect::SetDecelerationRate)
        .Property("Velocity", &ScrollRect::Velocity, &ScrollRect::SetVelocity)
        .SerializedProperty("HorizontalScrollbar", &ScrollRect::HorizontalScrollbar,
                  &ScrollRect::SetHorizontalScrollbar)
        .SerializedProperty("VerticalScrollbar", &ScrollRect::VerticalScrollbar, &ScrollRect::SetVerticalScrollbar)
        .Property("NormalizedPosition", &ScrollRect::NormalizedPosition, &ScrollRect::SetNormalizedPosition)
        .Property("HorizontalNormalizedPosition", &ScrollRect::HorizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition)
        .Property("VerticalNormalizedPosition", &ScrollRect::VerticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition)
        .Method("StopMovement", &ScrollRect::StopMovement);
}
