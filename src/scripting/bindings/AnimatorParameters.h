// Scene components that hand animator parameters to bindings and scene events.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

#include <string>

namespace ZestLib {

/// A float parameter as a property; the animator of its own object when none is set.
class AnimatorPropertyAccessor : public engine::Behaviour {
public:
    std::string propertyName;
    engine::Ref<engine::Animator> animator;

    /// The set animator, else (remembered) the one on the same object.
    engine::Animator* GetAnimator();
    /// 0 without an animator.
    float GetFloat();
    void SetFloat(float value);

    void OnEnable() override { GetAnimator(); }
};

/// Sets the parameter `propertyName` from the value component of its own object: a boolean, float or
/// integer value sets that kind of parameter; any other value, or none, fires the trigger.
class AnimationPropertySetter : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    std::string propertyName;

    void Awake() override;
    void Set();
};

} // namespace ZestLib
