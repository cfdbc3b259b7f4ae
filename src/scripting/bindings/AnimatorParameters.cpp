/*
 * Passes values between scene components and the animator parameter named by propertyName. The
 * accessor reads and writes a float and looks for its animator whenever the reference is empty.
 * The setter looks once, in Awake, and its Set picks the kind of parameter from the value
 * component beside it.
 */
#include "scripting/bindings/AnimatorParameters.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "foundation/values/BoolValue.h"
#include "foundation/values/FloatValue.h"
#include "foundation/values/IntValue.h"

namespace ZestLib {

engine::Animator* AnimatorPropertyAccessor::GetAnimator() {
    // The search is repeated on later calls while nothing is found, so an animator added
    // afterwards is still picked up.
    if (!animator) animator = Owner()->GetComponent<engine::Animator>();
    return animator.Get();
}

float AnimatorPropertyAccessor::GetFloat() {
    engine::Animator* a = GetAnimator();
    return a ? a->GetFloat(propertyName) : 0.0f;
}

void AnimatorPropertyAccessor::SetFloat(float value) {
    if (engine::Animator* a = GetAnimator()) a->SetFloat(propertyName, value);
}

void AnimationPropertySetter::Awake() {
    if (!animator) animator = Owner()->GetComponent<engine::Animator>();
}

void AnimationPropertySetter::Set() {
    engine::Animator* a = animator.Get();
    if (!a) return;
    ValueBase* value = Owner()->GetComponent<ValueBase>();
    // A dynamic_cast of null gives null, so an object without a value component falls through the
    // whole chain to the trigger.
    if (auto* b = dynamic_cast<BoolValue*>(value)) a->SetBool(propertyName, b->value);
    else if (auto* f = dynamic_cast<FloatValue*>(value)) a->SetFloat(propertyName, f->value);
    else if (auto* i = dynamic_cast<IntValue*>(value)) a->SetInteger(propertyName, i->value);
    else a->SetTrigger(propertyName);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::AnimatorPropertyAccessor) {
    using A = ZestLib::AnimatorPropertyAccessor;
    // GetFloat is registered as a property with no setter; writing goes through the SetFloat
    // method.
    type.Base<engine::Behaviour>()
        .Field("propertyName", &A::propertyName)
        .Field("animator", &A::animator)
        .Property("GetFloat", &A::GetFloat)
        .Method("SetFloat", &A::SetFloat)
        .Method("GetAnimator", &A::GetAnimator);
}
ZS_REFLECT(ZestLib::AnimationPropertySetter) {
    using A = ZestLib::AnimationPropertySetter;
    type.Base<engine::Behaviour>().Field("animator", &A::animator).Field("propertyName", &A::propertyName).Method("Set", &A::Set);
}
