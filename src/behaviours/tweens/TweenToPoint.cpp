/*
 * Moves a transform between two stored poses, at once or by tweens. SetStartPoint and SetEndPoint
 * fill the poses through CapturePose; JumpTo and DoTween apply them. The flags for local or world
 * space and for rect mode must therefore agree between capture and use, or the stored numbers are
 * read in the wrong space. DoTween starts up to three tweens, for scale or size, position and
 * rotation, and hangs completion on the last. Update turns changes of tweenToEnd into tweens, and
 * TweenedTransform picks the transform that all of this works on.
 */
#include "behaviours/tweens/TweenToPoint.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"
#include "engine/tween/TweenRunner.h"

namespace Tessel::Tidbits {

using engine::Vector2;
using engine::Vector3;
using ZestLib::EventExtensions;

// Emptying transformToTween brings back the owner's transform at the next call, since the fallback
// is tested each time.
engine::Transform* TweenToPoint::TweenedTransform() {
    if (!transformToTween.Get()) transformToTween = Owner()->GetTransform();
    return transformToTween.Get();
}

bool TweenToPoint::IsRectTransform() { return TweenedTransform()->AsRect() != nullptr; }

bool TweenToPoint::RectMode() { return IsRectTransform() && useSizeDeltaForRectTransform; }

void TweenToPoint::Start() {
    if (jumpToStartOnAwake) JumpToStart();
}

// Reacts to a change of the flag, not to its value: _boundToEnd remembers the side last asked for,
// so each change starts one tween. It begins false, so a tweenToEnd already set in the scene
// tweens to the end on the first update. Switching on and off again between two updates does
// nothing. Direct calls to the tween methods leave both flags alone.
void TweenToPoint::Update() {
    if (tweenToEnd && !_boundToEnd) {
        _boundToEnd = true;
        TweenToEndPoint();
    } else if (!tweenToEnd && _boundToEnd) {
        _boundToEnd = false;
        TweenToStartPoint();
    }
}

void TweenToPoint::SetStartPoint() { SetStartPoint(TweenedTransform()); }

void TweenToPoint::SetStartPoint(engine::Transform* s) {
    engine::Transform* tweened = TweenedTransform();
    if (!s) return;
    // Scale or size and rotation are kept from this capture; for a UI element with another source,
    // the point alone is replaced below.
    CapturePose(s, startPoint, startScale, startSizeDelta, startRotation);
    if (s != tweened && tweened->AsRect()) {
        // A UI element starting at the screen place of a world object.
        moveLocal = false;
        engine::Camera* camera = engine::Camera::Main();
        if (camera) {
            const Vector3 screen = camera->WorldToScreenPoint(s->Position());
            startPoint = {screen.x, screen.y, 0};
        } else {
            engine::Debug::LogWarning("TweenToPoint: no main camera to place the start point on screen", this);
            startPoint = s->Position();
        }
    }
}

void TweenToPoint::CapturePose(engine::Transform* s, Vector3& point, Vector3& scale, Vector2& sizeDelta, Vector3& rotation) {
    point = moveLocal ? s->LocalPosition() : s->Position();
    // Rect mode depends on the tweened transform, not on s, so s may have no rectangle to read.
    // Just one of size and scale is written; the other keeps its stored value.
    if (RectMode()) {
        if (auto* rect = s->AsRect()) sizeDelta = rect->SizeDelta(); // else the stored size stays
    } else {
        scale = s->LocalScale();
    }
    rotation = rotateLocal ? s->LocalEulerAngles() : s->EulerAngles();
}

void TweenToPoint::SetEndPoint() { InternalSetEndPoint(TweenedTransform()); }

void TweenToPoint::SetEndPoint(engine::Transform* endPointTrans) { InternalSetEndPoint(endPointTrans); }

// Builds a short-lived object with the wanted pose, so that a bare position goes through the same
// capture as a transform. The helper must be posed before the capture and destroyed after it.
void TweenToPoint::SetEndPoint(Vector3 worldPosition) {
    engine::Transform* tweened = TweenedTransform();
    engine::World* world = Owner()->GetWorld();
    engine::SceneObject* helper = world->CreateObject("SecretTweenToPointHelper");
    engine::Transform* h = helper->GetTransform();
    h->SetPosition(worldPosition);
    h->SetLocalScale(tweened->LocalScale());
    h->SetLocalRotation(tweened->LocalRotation());
    InternalSetEndPoint(h);
    world->DestroyImmediate(helper);
}

void TweenToPoint::InternalSetEndPoint(engine::Transform* e) {
    if (e) CapturePose(e, endPoint, endScale, endSizeDelta, endRotation);
}

// The current coordinate is read in the space that moveLocal selects, the same one the point is
// given in. With changePositionY off, point (5, 2, 0) and current (1, 1, 1) give (5, 1, 0).
Vector3 TweenToPoint::SanitizePoint(Vector3 point) {
    engine::Transform* tr = TweenedTransform();
    const Vector3 current = moveLocal ? tr->LocalPosition() : tr->Position();
    if (!changePositionX) point.x = current.x;
    if (!changePositionY) point.y = current.y;
    if (!changePositionZ) point.z = current.z;
    return point;
}

void TweenToPoint::JumpTo(Vector3 point, Vector3 scale, Vector2 sizeDelta, Vector3 rotation) {
    engine::Transform* tr = TweenedTransform();
    const Vector3 p = SanitizePoint(point);
    if (moveLocal)
        tr->SetLocalPosition(p);
    else
        tr->SetPosition(p);
    if (changeScale) {
        if (RectMode())
            tr->AsRect()->SetSizeDelta(sizeDelta);
        else
            tr->SetLocalScale(scale);
    }
    if (rotateLocal)
        tr->SetLocalEulerAngles(rotation);
    else
        tr->SetEulerAngles(rotation);
}

void TweenToPoint::JumpToStart() { JumpTo(startPoint, startScale, startSizeDelta, startRotation); }
void TweenToPoint::JumpToEnd() { JumpTo(endPoint, endScale, endSizeDelta, endRotation); }
void TweenToPoint::TweenToStartPoint() { DoTween(startPoint, startScale, startSizeDelta, startRotation, false); }
void TweenToPoint::TweenToEndPoint() { DoTween(endPoint, endScale, endSizeDelta, endRotation, true); }

// Brings the tweened object to the given pose over tweenTime, with one tween for each kind of
// change that is switched on. toEnd doesn't affect the motion; it selects the completion event.
void TweenToPoint::DoTween(Vector3 point, Vector3 scale, Vector2 sizeDelta, Vector3 rotation, bool toEnd) {
    engine::Transform* tr = TweenedTransform();
    engine::SceneObject* object = tr->Owner();
    auto& runner = engine::TweenRunner::Of(*Owner()->GetWorld());
    // Old tweens go first, or they would keep writing to the same transform as the new ones. This
    // takes in tweens that other components started on the object.
    runner.CancelAll(object);

    // Holds the handle made most recently. All the tweens here get the same tweenTime, so one
    // completion callback speaks for the group: with everything on it sits on the rotation, with
    // changeScale alone on the scale or size.
    engine::TweenHandle last;
    auto setUp = [&](engine::TweenHandle h) {
        h.SetIgnoreTimeScale(ignoreTimeScale);
        AnimationCurveHolder* curve = tweenCurve.Get();
        // A custom curve needs both the type and a holder. If either is lacking, the type goes to
        // SetEase as it is.
        if (tweenType == engine::TweenEase::CustomCurve && curve)
            h.SetCurve(curve->animationCurve);
        else
            h.SetEase(tweenType);
        last = h;
    };
    if (changeScale) {
        if (RectMode())
            setUp(runner.Size(tr->AsRect(), sizeDelta, tweenTime));
        else
            setUp(runner.Scale(object, scale, tweenTime));
    }
    // Z alone makes no move: it only decides, through sanitising, the z of a move that X or Y starts.
    if (changePositionX || changePositionY) {
        const Vector3 p = SanitizePoint(point);
        setUp(moveLocal ? runner.MoveLocal(object, p, tweenTime) : runner.Move(object, p, tweenTime));
    }
    if (changeRotation) setUp(rotateLocal ? runner.RotateLocal(object, rotation, tweenTime) : runner.Rotate(object, rotation, tweenTime));
    // With no tween made, for instance when changePositionZ is the only flag on, neither the
    // started, the key-frame nor the completion events are raised.
    if (!last) return;

    EventExtensions::SafeInvoke(onTweenStarted);
    // At the defaults the wait is 0.2 × 0.5 = 0.1 seconds.
    StartRoutine(KeyFrameWatch(tweenTime * normalizedKeyFrame));
    // The handle guards against the component going before the tween ends, which can happen when
    // the tweened transform belongs to another object. The shared event comes before the one for
    // the direction.
    last.OnComplete([self = engine::Ref<TweenToPoint>(this), toEnd] {
        TweenToPoint* me = self.Get();
        if (!me) return;
        EventExtensions::SafeInvoke(me->onTweenCompletedEitherDirection);
        EventExtensions::SafeInvoke(toEnd ? me->onTweenToEndCompleted : me->onTweenToStartCompleted);
    });
}

engine::Routine TweenToPoint::KeyFrameWatch(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    EventExtensions::SafeInvoke(onNormalizedKeyFrameReached);
}

} // namespace Tessel::Tidbits

// The casts choose among the overloads of SetStartPoint and SetEndPoint, whose bare names would be
// ambiguous.
ZS_REFLECT(Tessel::Tidbits::TweenToPoint) {
    using T = Tessel::Tidbits::TweenToPoint;
    type.Base<engine::Behaviour>()
        .Field("tweenType", &T::tweenType)
        .Field("tweenCurve", &T::tweenCurve)
        .Field("startPoint", &T::startPoint)
        .Field("startRotation", &T::startRotation)
        .Field("startScale", &T::startScale)
        .Field("startSizeDelta", &T::startSizeDelta)
        .Field("endPoint", &T::endPoint)
        .Field("endRotation", &T::endRotation)
        .Field("endScale", &T::endScale)
        .Field("endSizeDelta", &T::endSizeDelta)
        .Field("tweenTime", &T::tweenTime)
        .Field("changePositionX", &T::changePositionX)
        .Field("changePositionY", &T::changePositionY)
        .Field("changePositionZ", &T::changePositionZ)
        .Field("changeRotation", &T::changeRotation)
        .Field("changeScale", &T::changeScale)
        .Field("moveLocal", &T::moveLocal)
        .Field("rotateLocal", &T::rotateLocal)
        .Field("useSizeDeltaForRectTransform", &T::useSizeDeltaForRectTransform)
        .Field("jumpToStartOnAwake", &T::jumpToStartOnAwake)
        .Field("ignoreTimeScale", &T::ignoreTimeScale)
        .Field("normalizedKeyFrame", &T::normalizedKeyFrame)
        .Field("tweenToEnd", &T::tweenToEnd)
        .Field("onTweenStarted", &T::onTweenStarted)
        .Field("onTweenCompletedEitherDirection", &T::onTweenCompletedEitherDirection)
        .Field("onTweenToStartCompleted", &T::onTweenToStartCompleted)
        .Field("onTweenToEndCompleted", &T::onTweenToEndCompleted)
        .Field("onNormalizedKeyFrameReached", &T::onNormalizedKeyFrameReached)
        .Field("transformToTween", &T::transformToTween)
        .Property("IsRectTransform", &T::IsRectTransform)
        .Method("SetStartPoint", static_cast<void (T::*)()>(&T::SetStartPoint))
        .Method("SetStartPoint", static_cast<void (T::*)(engine::Transform*)>(&T::SetStartPoint))
        .Method("SetEndPoint", static_cast<void (T::*)()>(&T::SetEndPoint))
        .Method("SetEndPoint", static_cast<void (T::*)(engine::Transform*)>(&T::SetEndPoint))
        .Method("SetEndPoint", static_cast<void (T::*)(engine::Vector3)>(&T::SetEndPoint))
        .Method("JumpToStart", &T::JumpToStart)
        .Method("JumpToEnd", &T::JumpToEnd)
        .Method("TweenToStartPoint", &T::TweenToStartPoint)
        .Method("TweenToEndPoint", &T::TweenToEndPoint)
        .Method("JumpTo", &T::JumpTo)
        .Method("SanitizePoint", &T::SanitizePoint)
        .Method("InternalSetEndPoint", &T::InternalSetEndPoint);
}
