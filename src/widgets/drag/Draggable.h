// Draggable: an object the child simply moves about, kept on screen, with no drop logic.
#pragma once

#include "widgets/drag/DragPress.h"

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/events/EventHandlers.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics2D.h"

/// Pressed through the mouse over its collider or through the UI event system (a press already under way
/// is not taken again). On waking it puts a 2D physics raycaster on the main camera and makes an event
/// system when the world has none, so the UI path reaches it.
class Draggable : public engine::Behaviour,
                  public engine::IMouseHandler,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
public:
    bool keepOnScreen = true;
    /// Screen pixels of travel before the drag starts; 0 starts it on the press.
    float dragDistanceThreshold = 0;
    /// Both raised with the object.
    ZestLib::SceneObjectEvent onDragStarted;
    ZestLib::SceneObjectEvent onDropSuccess;

    bool IsDragging() const { return dragging_; }
    engine::Vector3 DragStartPosition() const { return dragStartPosition_; }

    /// Selects the object in the event system, then takes the press.
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnMouseDown() override;
    void OnMouseUp() override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Press(engine::Vector2 screenPoint);
    void Release();
    void StartDrag();

    bool dragging_ = false;
    Tessel::Tidbits::DragPress press_;
    engine::Vector3 offset_;
    engine::Vector3 dragStartPosition_;
};
