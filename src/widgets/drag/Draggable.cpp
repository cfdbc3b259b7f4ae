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
    if (engine::Camera* camera = engine::Camera::Main()) engine::Physics2DRaycaster::EnsureOn(*camera->Owner());
    engine::EventSystem::EnsureCurrent(*GetWorld());
}

void Draggable::OnPointerDown(engine::PointerEventData& data) {
    if (engine::EventSystem* events = engine::EventSystem::Current()) events->SetSelectedObject(Owner());
    Press(data.position);
}

void Draggable::OnPointerUp(engine::PointerEventData&) { Release(); }
void Draggable::OnMouseDown() { Press(engine::Input::MousePosition()); }
void Draggable::OnMouseUp() { Release(); }

void Draggable::Press(Vector2 screenPoint) {
    if (press_.Press(screenPoint, dragDistanceThreshold, dragging_)) StartDrag();
}

void Draggable::Release() {
    press_.Forget();
    if (!dragging_) return;
    dragging_ = false;
    EventExtensions::SafeInvoke(onDropSuccess, Owner());
}

void Draggable::StartDrag() {
    const auto pointer = Tessel::Tidbits::DragPress::PointerWorldPoint();
    if (!pointer) return;
    dragging_ = true;
    dragStartPosition_ = Owner()->GetTransform()->Position();
    offset_ = dragStartPosition_ - *pointer;
    EventExtensions::SafeInvoke(onDragStarted, Owner());
}

void Draggable::Update() {
    if (!dragging_ && press_.PassedThreshold(engine::Input::MousePosition(), dragDistanceThreshold)) StartDrag();
    if (!dragging_) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const Vector2 mouse = engine::Input::MousePosition();
    engine::Transform* t = Owner()->GetTransform();
    t->SetPosition(ZestLib::CameraExtensions::SafeScreenToWorldPoint(*camera, {mouse.x, mouse.y, 0}) + offset_);
    if (keepOnScreen) ZestLib::TransformExtensions::KeepOnScreen(t, ZestLib::ScreenBorder{});
}

ZS_REFLECT(Draggable) {
    using T = Draggable;
    type.Base<engine::Behaviour>()
        .Field("keepOnScreen", &T::keepOnScreen)
        .Field("dragDistanceThreshold", &T::dragDistanceThreshold)
        .Field("onDragStarted", &T::onDragStarted)
        .Field("onDropSuccess", &T::onDropSuccess)
        .Property("IsDragging", &T::IsDragging);
}
