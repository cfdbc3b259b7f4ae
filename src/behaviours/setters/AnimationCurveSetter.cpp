/*
 * Converts the scene-set keys into one engine curve and hands it to the named clip, once both the
 * clip and the component's type have been resolved.
 */
#include "behaviours/setters/AnimationCurveSetter.h"

#include "engine/animation/Animation.h"
#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"

void AnimationCurveSetter::SetCurve() {
    engine::Animation* target = animation.Get();
    engine::AnimationClip* clip = target ? target->GetClip(clipName) : nullptr;
    // The component only supplies its runtime type, so the curve targets its concrete class; its
    // own values are neither read nor changed here.
    const engine::reflect::Type* type = component ? engine::reflect::Registry::RuntimeType(component.Get()) : nullptr;
    // A null animation has already left clip null, so this one test covers all the missing parts.
    if (!clip || !type) {
        engine::Debug::LogError("AnimationCurveSetter needs an animation with a clip named \"" + clipName + "\" and a component", this);
        return;
    }
    engine::AnimationCurve curve;
    // Keys keep the list's order; nothing here sorts them by time. An empty list gives a curve
    // without keys.
    for (const KeyframeWrapper& w : keyWrappers)
        curve.keys.push_back({w.time, w.value, w.inTangent, w.outTangent, w.inWeight, w.outWeight, 0});
    clip->SetCurve(relativePath, type, propertyName, std::move(curve));
}

ZS_REFLECT(KeyframeWrapper) {
    type.Field("time", &KeyframeWrapper::time)
        .Field("value", &KeyframeWrapper::value)
        .Field("inTangent", &KeyframeWrapper::inTangent)
        .Field("outTangent", &KeyframeWrapper::outTangent)
        .Field("inWeight", &KeyframeWrapper::inWeight)
        .Field("outWeight", &KeyframeWrapper::outWeight)
        .Field("weightedMode", &KeyframeWrapper::weightedMode);
}

ZS_REFLECT(AnimationCurveSetter) {
    type.Base<engine::Behaviour>()
        .Field("keyWrappers", &AnimationCurveSetter::keyWrappers)
        .Field("animation", &AnimationCurveSetter::animation)
        .Field("clipName", &AnimationCurveSetter::clipName)
        .Field("relativePath", &AnimationCurveSetter::relativePath)
        .Field("component", &AnimationCurveSetter::component)
        .Field("propertyName", &AnimationCurveSetter::propertyName)
        .Method("SetCurve", &AnimationCurveSetter::SetCurve);
}
