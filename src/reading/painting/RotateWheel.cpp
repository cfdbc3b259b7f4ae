/*
 * Turns the wheel with the mouse by keeping the angle between the pointer and the wheel's right
 * axis as it was at the press. A press stores that angle in baseAngle and makes the body static; a
 * drag restores the body type read in Start and sets the rotation from the pointer. The handlers
 * do nothing without a body.
 */
#include "reading/painting/RotateWheel.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

#include <cmath>
#include <numbers>

namespace {
float Degrees(float y, float x) { return std::atan2(y, x) * 180.0f / std::numbers::pi_v<float>; }
} // namespace

void RotateWheel::Start() {
    if (!rb) rb = Owner()->GetComponent<engine::Rigidbody2D>();
    if (!rb) {
        engine::Debug::LogError("RotateWheel: the wheel has no rigid body", this);
        return;
    }
    originBodyType = rb->BodyType();
}

bool RotateWheel::PointerAngle(float& degrees, engine::Vector2& offset) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    // The wheel's centre is projected because the mouse position is in screen coordinates; only
    // then can the two be subtracted.
    const engine::Vector3 centre = camera->WorldToScreenPoint(Owner()->GetTransform()->Position());
    const engine::Vector2 mouse = engine::Input::MousePosition();
    offset = {mouse.x - centre.x, mouse.y - centre.y};
    degrees = Degrees(offset.y, offset.x);
    return true;
}

void RotateWheel::OnMouseDown() {
    float angle = 0;
    engine::Vector2 offset;
    if (!rb || !PointerAngle(angle, offset)) return;
    rb->SetBodyType(engine::RigidbodyType2D::Static);
    const engine::Vector3 right = Owner()->GetTransform()->Right();
    // With the pointer at 70 degrees and the wheel at 30, this is 40; dragging to 100 then turns
    // the wheel to 60, so it does not jump to the pointer.
    baseAngle = angle - Degrees(right.y, right.x);
    onMouseDownEvent.Invoke();
}

void RotateWheel::OnMouseDrag() {
    float angle = 0;
    engine::Vector2 offset;
    if (!rb || !PointerAngle(angle, offset)) return;
    rb->SetBodyType(originBodyType);
    Owner()->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 0, angle - baseAngle));
    rb->AddForce({offset.y, offset.x});
}

void RotateWheel::OnMouseUp() {
    // A press without a drag would otherwise leave the wheel held still.
    if (rb) rb->SetBodyType(originBodyType);
}

ZS_REFLECT(RotateWheel) {
    type.Base<engine::Behaviour>()
        .Field("baseAngle", &RotateWheel::baseAngle)
        .Field("rb", &RotateWheel::rb)
        .Field("onMouseDownEvent", &RotateWheel::onMouseDownEvent);
}
