/*
 * Carries the pressed object along with the pointer, either by writing its position or by pushing
 * its rigid body, and settles it on release. StartDrag records the grab offset and the start pose,
 * and Update works from them for as long as UpdatePress lets it. EndDrag chooses success or
 * failure from a flag set beforehand through EnableDrop and DisableDrop, and a failure can lead on
 * to SlideHome. Home is overwritten at each drag start, so a slide returns to where the last drag
 * began unless home is changed after that.
 */
#include "widgets/drag/DragAndDrop.h"

#include "foundation/extensions/CameraExtensions.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/TransformExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace Tessel::Tidbits {

using engine::Vector2;
using engine::Vector3;
using ZestLib::EventExtensions;

void DragAndDrop::Awake() {
    // Gives SlideHome a target even when no drag has happened yet.
    homePosition_ = Owner()->GetTransform()->Position();
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody2D>();
}

void DragAndDrop::StartDrag() {
    if (!Enabled()) return;
    const auto pointer = PointerWorldPoint();
    // Nothing has changed at this point, so a running slide and the old home survive a press that
    // yields no world point.
    if (!pointer) return;
    // A slide still running would carry the object away from the finger.
    CancelSlide();
    const engine::Transform* t = Owner()->GetTransform();
    dragging_ = true;
    // Keeps the object from jumping onto the pointer: grabbed at x 2 with the object at x 5, the
    // offset is 3, and a pointer at x 4 then puts the object at x 7.
    offset_ = t->Position() - *pointer;
    homePosition_ = dragStartPosition_ = t->Position();
    dragStartRotation_ = t->Rotation();
    lastDragOffset_ = Vector2(offset_);
    onDragStarted.Invoke();
}

void DragAndDrop::Update() {
    if (!UpdatePress()) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const Vector2 mouse = engine::Input::MousePosition();
    engine::Transform* t = Owner()->GetTransform();
    const Vector3 position = t->Position();
    // The border limits the pointer's point before the offset is added, so the object itself can
    // still end up beyond it.
    Vector3 target = ZestLib::CameraExtensions::SafeScreenToWorldPoint(*camera, {mouse.x, mouse.y, 0}, screenBorder) + offset_;
    // A locked axis takes the object's current coordinate, not the one from the drag start, so
    // movement from elsewhere along that axis is kept.
    if (lockHorizontalMovement) target.x = position.x;
    if (lockVerticalMovement) target.y = position.y;
    // This path returns before keepOnScreen and the lower limit are looked at, so both apply only
    // when the position is set directly.
    if (usePhysics && _rigidbody) {
        DragWithPhysics(target);
        return;
    }
    t->SetPosition(target);
    if (keepOnScreen) ZestLib::TransformExtensions::KeepOnScreen(t, ZestLib::ScreenBorder{});
    // Runs after KeepOnScreen so that the lower limit has the last word: with a start at y 1, a
    // result of y -2 is put back to 1.
    if (dontLetGoBelowDragStartPosition && t->Position().y < dragStartPosition_.y)
        ZestLib::TransformExtensions::SetPositionY(t, dragStartPosition_.y);
}

void DragAndDrop::DragWithPhysics(Vector3 target) {
    engine::Rigidbody2D* body = _rigidbody.Get();
    const Vector3 position = Owner()->GetTransform()->Position();
    // The impulse equals the remaining distance, so a body 2 units away is pushed twice as hard as
    // one 1 unit away, and a body on target gets no push.
    body->AddForce(Vector2(target - position), engine::ForceMode2D::Impulse);
    if (Vector2(offset_).Magnitude() <= rotationDeadZone) return;
    // From the pointer to the object now, against the same vector when the drag began.
    const Vector2 grab(position - (target - offset_));
    // Compared with the offset at the last torque, not at the last frame, so slow changes add up:
    // at 0.04 a frame in one direction, the default 0.1 is passed on the third frame.
    if ((grab - lastDragOffset_).Magnitude() <= dragDampingDistance) return;
    const Vector3 now = dragStartRotation_ * Vector3(grab), then = dragStartRotation_ * Vector3(Vector2(offset_));
    // The angle runs from the current offset to the starting one, and the minus below reverses it.
    // At the default sensitivity of 0.1 a quarter turn gives a torque impulse of size 9.
    const float angle = Vector3::SignedAngle(now, then, Vector3::Forward());
    body->AddTorque(-angle * rotationSensitivity, engine::ForceMode2D::Impulse);
    lastDragOffset_ = grab;
}

void DragAndDrop::EndDrag() {
    if (!dragging_) return;
    // Cleared before the events, so a listener that calls EndDrag again leaves at the check above.
    dragging_ = false;
    if (canDropHere_) {
        EventExtensions::SafeInvoke(onDropSuccess);
        return;
    }
    EventExtensions::SafeInvoke(onDropFailure);
    // Comes after the failure event, so a listener there can still call SetNewHome or switch the
    // automatic slide off.
    if (slideHomeAutomatically) SlideHome();
}

void DragAndDrop::CancelSlide() {
    slideMove_.Cancel();
    slideTurn_.Cancel();
}

void DragAndDrop::SlideHome() {
    EventExtensions::SafeInvoke(onSlideHomeStarted);
    // SlideHome can be called in the middle of a drag. That drag then ends without a drop event,
    // and the tween does not compete with Update for the position.
    dragging_ = false;
    CancelSlide();
    auto& tweens = engine::TweenRunner::Of(*GetWorld());
    // The tween can outlast this component, so the callback goes through a reference and does
    // nothing once the component is gone. Only the move tween carries a callback, which keeps it
    // to one event for two tweens.
    engine::Ref<DragAndDrop> self(this);
    slideMove_ = tweens.Move(Owner(), homePosition_, kSlideHomeSeconds)
                     .SetEase(engine::TweenEase::BounceOut)
                     .OnComplete([self] {
                         if (DragAndDrop* me = self.Get()) EventExtensions::SafeInvoke(me->onSlideHomeEnded);
                     });
    slideTurn_ = tweens.Rotate(Owner(), dragStartRotation_.EulerAngles(), kSlideHomeSeconds).SetEase(engine::TweenEase::BounceOut);
    if (usePhysics && _rigidbody) {
        // Speed left over from the drag impulses would otherwise keep pushing the body while the
        // tweens place it.
        _rigidbody->SetVelocity(Vector2::Zero());
        _rigidbody->SetAngularVelocity(0);
    }
}

void DragAndDrop::SetNewHome(engine::Transform* newHome) {
    // The position is copied now, so later movement of newHome is not followed; null keeps the
    // present home.
    if (newHome) homePosition_ = newHome->Position();
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::DragAndDrop) {
    using T = Tessel::Tidbits::DragAndDrop;
    // A renamed member fails to compile here, but the string beside it has to be changed by hand.
    type.Base<Tessel::Tidbits::PressToDrag>()
        .Field("lockHorizontalMovement", &T::lockHorizontalMovement)
        .Field("lockVerticalMovement", &T::lockVerticalMovement)
        .Field("onDragStarted", &T::onDragStarted)
        .Field("onDropSuccess", &T::onDropSuccess)
        .Field("onDropFailure", &T::onDropFailure)
        .Field("onSlideHomeStarted", &T::onSlideHomeStarted)
        .Field("onSlideHomeEnded", &T::onSlideHomeEnded)
        .Field("slideHomeAutomatically", &T::slideHomeAutomatically)
        .Field("usePhysics", &T::usePhysics)
        .Field("rotationSensitivity", &T::rotationSensitivity)
        .Field("rotationDeadZone", &T::rotationDeadZone)
        .Field("dragDampingDistance", &T::dragDampingDistance)
        .Field("keepOnScreen", &T::keepOnScreen)
        .Field("screenBorder", &T::screenBorder)
        .Field("dontLetGoBelowDragStartPosition", &T::dontLetGoBelowDragStartPosition)
        .Field("_rigidbody", &T::_rigidbody)
        .Property("CanDropHere", &T::CanDropHere)
        .Method("SlideHome", &T::SlideHome)
        .Method("SetNewHome", &T::SetNewHome)
        .Method("ResetHomeToDragStart", &T::ResetHomeToDragStart)
        .Method("EnableDrop", &T::EnableDrop)
        .Method("DisableDrop", &T::DisableDrop)
        .Method("EndDragAndDoNothing", &T::EndDragAndDoNothing)
        .Method("EndDrag", &T::EndDrag);
}
