// AnimationChildrenEvents: sets an animator trigger on the animators of this object and its active children.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

class AnimationChildrenEvents : public engine::Behaviour {
public:
    /// In hierarchy order.
    void GrabAnimators();
    void TriggerAll(std::string trigger);
    /// The first n animators, n drawn from 1 to two less than their number (1 with fewer than three).
    void TriggerRandom(std::string trigger);

private:
    std::vector<engine::Ref<engine::Animator>> animators_;
};
