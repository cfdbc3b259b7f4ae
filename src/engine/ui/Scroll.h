// ScrollRect (content dragged within a viewport, with inertia) and Scrollbar (a stepped value with a handle).
#pragma once
#include "engine/core/Event.h"
#include "engine/math/Rect.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

/// A value 0..1 shown by a handle covering `size` of the bar; dragging along the bar sets it.
class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    SceneEvent<float> onValueChanged;

    float Value() const { return value_; }
    /// Clamped to 0..1 and rounded to the steps.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return size_; }
    void SetSize(float size);
    /// 0 or 1: any value; more: that many evenly spaced values from 0 to 1.
    int NumberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int steps);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);
    RectTransform* HandleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* handle);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float value, bool notify);
    void UpdateHandle();
    float value_ = 0, size_ = 0.2f;
    int steps_ = 0;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> handle_;
};

/// Content larger than its viewport, dragged along the allowed axes and kept covering the viewport.
/// After a drag it glides on at the drag's velocity, slowed by decelerationRate per second.
/// Normalised positions: 0 shows the left (bottom) end of the content, 1 the right (top) end.
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    SceneEvent<Vector2> onValueChanged;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_.Reset(content); }
    /// The own rect unless set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_.Reset(viewport); }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float DecelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float rate);
    /// Viewport units per second.
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    Scrollbar* HorizontalScrollbar() const { return hbar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* VerticalScrollbar() const { return vbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* bar);

    Vector2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const { return Normalized(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    float VerticalNormalizedPosition() const { return Normalized(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
    void StopMovement() { velocity_ = {}; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    /// The content's rect in the viewport's local space.
    Rect ContentInView() const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float v);
    void MoveContent(Vector2 viewDelta);
    /// Moves the content back to cover the viewport; returns the correction.
    Vector2 Clamp();
    Vector2 ViewPoint(Vector2 screen) const;
    void SyncBars();
    void Listen(Scrollbar* bar, int axis, Connection& c);

    Ref<RectTransform> content_, viewport_;
    bool horizontal_ = true, vertical_ = true, inertia_ = true;
    float deceleration_ = 0.135f;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 dragStartPointer_, dragStartContent_, lastContent_;
    Ref<Scrollbar> hbar_, vbar_;
    Connection hbarHook_, vbarHook_;
    bool syncing_ = false;
};

} // namespace engine
