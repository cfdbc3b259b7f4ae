// Clickable: presses on an object, from the mouse over its collider (2D or 3D) and from the UI event
// system, as scene events; the click is withheld when the press travelled too far to be a tap.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/events/EventHandlers.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics2D.h"

#include <optional>

namespace ZestLib {

class Clickable : public engine::Behaviour,
                  public engine::IMouseHandler,
                  public engine::IPointerClickHandler,
                  public engine::IPointerUpHandler,
                  public engine::IPointerDownHandler {
public:
    SceneObjectEvent onPointerDown;
    /// Only the UI path raises it; the mouse path has no up event.
    SceneObjectEvent onPointerUp;
    SceneObjectEvent onClick;
    /// Inches (the float nearest 5/48).
    float dragDistanceThreshold = 0.104166664f;
    /// Screen pixels: dragDistanceThreshold × the screen's dots per inch, recomputed every frame.
    float effectiveDragThreshold = 0;
    float lastDragDistance = 0;

    /// The current press has travelled farther than effectiveDragThreshold (as of this frame's Update).
    bool IsDrag() const { return isDrag_; }

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnMouseUpAsButton() override;
    void OnMouseDown() final;

protected:
    void Update() override;

private:
    /// A selected UI object takes the mouse path's presses away.
    static bool UiHasSelection();
    void Raise(SceneObjectEvent& event, const char* what);

    bool isDrag_ = false;
    std::optional<engine::Vector2> mouseDownPoint_;
};

} // namespace ZestLib
