// Draggable: an object the child simply moves about, kept on screen, with no drop logic.
#pragma once

#include "widgets/drag/PressToDrag.h"

#include "foundation/events/EventKinds.h"

#include "engine/math/Vector.h"

/// On waking it puts a 2D physics raycaster on the main camera and makes an event system when the world
/// has none, so the UI path reaches it. The drag starts on the press by default.
class Draggable : public Tessel::Tidbits::PressToDrag {
public:
    bool keepOnScreen = true;
    /// Both raised with the object.
    ZestLib::SceneObjectEvent onDragStarted;
    ZestLib::SceneObjectEvent onDropSuccess;

    engine::Vector3 DragStartPosition() const { return dragStartPosition_; }

    /// Selects the object in the event system, then takes the press.
    void OnPointerDown(engine::PointerEventData& data) override;

protected:
    void Awake() override;
    void Update() override;
    void StartDrag() override;
    void DragReleased() override;

private:
    engine::Vector3 offset_;
    engine::Vector3 dragStartPosition_;
};
