/*
 * Fires a named trigger on all or some of the animators under the owner. Both trigger calls first
 * rebuild the shared list, so animators added since the last call are included. The list holds
 * references that are resolved again just before use, and one that no longer resolves is skipped.
 */
#include "behaviours/relays/AnimationChildrenEvents.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

void AnimationChildrenEvents::GrabAnimators() {
    animators_.clear();
    for (engine::Animator* a : Owner()->GetComponentsInChildren<engine::Animator>()) animators_.emplace_back(a);
}

void AnimationChildrenEvents::TriggerAll(std::string trigger) {
    GrabAnimators();
    for (auto& a : animators_)
        if (engine::Animator* animator = a.Get()) animator->SetTrigger(trigger);
}

void AnimationChildrenEvents::TriggerRandom(std::string trigger) {
    GrabAnimators();
    const int count = static_cast<int>(animators_.size());
    // Leaves before a draw, since there is nothing to trigger.
    if (count == 0) return;
    // The upper bound is exclusive: with three or more the last two are never reached.
    const int n = count < 3 ? 1 : engine::Random::Range(1, count - 1);
    // With five animators n is 1, 2 or 3, so the first one is triggered on every call and the last
    // two on none.
    for (int i = 0; i < std::min(n, count); ++i)
        if (engine::Animator* animator = animators_[static_cast<std::size_t>(i)].Get()) animator->SetTrigger(trigger);
}

ZS_REFLECT(AnimationChildrenEvents) {
    using A = AnimationChildrenEvents;
    type.Base<engine::Behaviour>()
        .Method("GrabAnimators", &A::GrabAnimators)
        .Method("TriggerAll", &A::TriggerAll)
        .Method("TriggerRandom", &A::TriggerRandom);
}
