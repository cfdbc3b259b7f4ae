/*
 * Turns mouse and UI presses into one state: idle, waiting with a stored press point, or dragging.
 * Both input paths meet in Press and Release, and UpdatePress, polled each frame, turns a waiting
 * press into a drag. The derived class sets dragging_ in StartDrag and must clear it itself, as
 * nothing here does.
 */
#include "widgets/drag/PressToDrag.h"

#include "engine/camera/Camera.h"
#include "engine/events/PointerEventData.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"

namespace Tessel::Tidbits {

std::optional<engine::Vector3> PressToDrag::PointerWorldPoint() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    const engine::Vector2 mouse = engine::Input::MousePosition();
    return camera->ScreenToWorldPoint({mouse.x, mouse.y, 0});
}

void PressToDrag::OnPointerDown(engine::PointerEventData& data) { Press(data.position); }
void PressToDrag::OnPointerUp(engine::PointerEventData&) { Release(); }
void PressToDrag::OnMouseDown() { Press(engine::Input::MousePosition()); }
void PressToDrag::OnMouseUp() { Release(); }

void PressToDrag::Press(engine::Vector2 screenPoint) {
    if (dragging_ || pressPoint_) return;
    if (dragDistanceThreshold == 0)
        StartDrag();
    else
        pressPoint_ = screenPoint;
}

void PressToDrag::Release() {
    // Cleared first, so a release before the threshold leaves no waiting press that later movement
    // could start.
    pressPoint_.reset();
    if (dragging_) DragReleased();
}

bool PressToDrag::UpdatePress() {
    // With a threshold of 10, a pointer 10 pixels away still waits and one 11 pixels away starts
    // the drag.
    if (!dragging_ && pressPoint_ &&
        engine::Vector2::Distance(*pressPoint_, engine::Input::MousePosition()) > dragDistanceThreshold) {
        pressPoint_.reset();
        StartDrag();
    }
    return dragging_;
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::PressToDrag) {
    using T = Tessel::Tidbits::PressToDrag;
    type.Base<engine::Behaviour>()
        .Field("dragDistanceThreshold", &T::dragDistanceThreshold)
        .Property("IsDragging", &T::IsDragging);
}
