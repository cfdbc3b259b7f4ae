/*
 * Moves an object with the pointer and leaves it where it is released, raising the success event
 * without any test. Awake prepares the camera and the event system so that presses can arrive,
 * StartDrag fixes the grab offset, and Update adds that offset to the pointer's world point.
 */
#include "widgets/drag/Draggable.h"

#include "foundation/extensions/CameraExtensions.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/TransformExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/events/EventSystem.h"
#include "engine/events/Physics2DRaycaster.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

using engine::Vector2;
using engine::Vector3;
using ZestLib::EventExtensions;

void Draggable::Awake() {
    // Only the camera that is main at this moment gets the raycaster; with no main camera the step
    // is skipped and the event system is still ensured.
    if (engine::Camera* camera = engine::Camera::Main()) engine::Physics2DRaycaster::EnsureOn(*camera->Owner());
    engine::EventSystem::EnsureCurrent(*GetWorld());
}

void Draggable::OnPointerDown(engine::PointerEventData& data) {
    if (engine::EventSystem* events = engine::EventSystem::Current()) events->SetSelectedObject(Owner());
    PressToDrag::OnPointerDown(data);
}

void Draggable::DragReleased() {
    dragging_ = false;
    EventExtensions::SafeInvoke(onDropSuccess, Owner());
}

void Draggable::StartDrag() {
    const auto pointer = PointerWorldPoint();
    // Without a world point the drag does not begin and no event is raised.
    if (!pointer) return;
    dragging_ = true;
    dragStartPosition_ = Owner()->GetTransform()->Position();
    // With the object at x 3 and the pointer at x 2 the offset is 1, so the first move leaves the
    // object in place.
    offset_ = dragStartPosition_ - *pointer;
    EventExtensions::SafeInvoke(onDragStarted, Owner());
}

void Draggable::Update() {
    if (!UpdatePress()) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const Vector2 mouse = engine::Input::MousePosition();
    engine::Transform* t = Owner()->GetTransform();
    t->SetPosition(ZestLib::CameraExtensions::SafeScreenToWorldPoint(*camera, {mouse.x, mouse.y, 0}) + offset_);
    // Needed even when the pointer's point is within view, because the grab offset can carry the
    // object past the edge.
    if (keepOnScreen) ZestLib::TransformExtensions::KeepOnScreen(t, ZestLib::ScreenBorder{});
}

ZS_REFLECT(Draggable) {
    using T = Draggable;
    type.Base<Tessel::Tidbits::PressToDrag>()
        .Field("keepOnScreen", &T::keepOnScreen)
        .Field("onDragStarted", &T::onDragStarted)
        .Field("onDropSuccess", &T::onDropSuccess);
}
