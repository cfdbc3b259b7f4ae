/*
 * Lets a tween end at another transform instead of a fixed pose. The two overridden methods first
 * copy the target's pose into the inherited end fields and then run the base version, so the pose
 * is read once per call and a target that moves later isn't followed. Going to the start is
 * inherited unchanged.
 */
#include "behaviours/tweens/TweenToTarget.h"

#include "behaviours/randomisers/RandomChildren.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/RectTransform.h"

namespace Tessel::Tidbits {

void TweenToTarget::SetEndPointFromTarget() {
    engine::Transform* t = target.Get();
    if (!t) return; // the stored end pose stays
    endPoint = moveLocal ? t->LocalPosition() : t->Position();
    endScale = t->LossyScale();
    endRotation = t->EulerAngles();
    if (auto* rect = t->AsRect()) endSizeDelta = rect->SizeDelta();
}

void TweenToTarget::TweenToEndPoint() {
    SetEndPointFromTarget();
    // The qualified name calls the base version; a plain call would be virtual and come back here
    // without end.
    TweenToPoint::TweenToEndPoint();
}

void TweenToTarget::JumpToEnd() {
    SetEndPointFromTarget();
    TweenToPoint::JumpToEnd();
}

// A null argument leaves the current target in place.
void TweenToTarget::SetTarget(ZestLib::RandomChildren* random) {
    if (random) target = random->NextRandomChild();
}

void TweenToTarget::SetTransformToTween(engine::Transform* toTween) { transformToTween = toTween; }

void TweenToTarget::SetTransformToTween(engine::SceneObject* toTween) {
    // Null empties the handle, so TweenedTransform falls back to this component's own transform.
    transformToTween = toTween ? toTween->GetTransform() : nullptr;
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::TweenToTarget) {
    using T = Tessel::Tidbits::TweenToTarget;
    type.Base<Tessel::Tidbits::TweenToPoint>()
        .Field("target", &T::target)
        .Method("TweenToEndPoint", &T::TweenToEndPoint)
        .Method("JumpToEnd", &T::JumpToEnd)
        .Method("SetTarget", &T::SetTarget)
        .Method("SetTransformToTween", static_cast<void (T::*)(engine::Transform*)>(&T::SetTransformToTween))
        .Method("SetTransformToTween", static_cast<void (T::*)(engine::SceneObject*)>(&T::SetTransformToTween));
}
