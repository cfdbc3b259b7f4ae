/*
 * Holds the answer cards still by stripping their animators of a controller, then brings them to
 * life one by one by handing each the lifting controller. The absent controller doubles as the
 * mark of a card not lifted yet, so Start has to run before the first LiftCard.
 */
#include "activities/hearhear/HearHearLogic.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

void HearHearLogic::Start() {
    // A list filled in beforehand is used as it is; otherwise inactive animators are gathered too.
    if (cardsAnimators.empty())
        for (auto* animator : Owner()->GetComponentsInChildren<engine::Animator>(true)) cardsAnimators.emplace_back(animator);
    for (auto& ref : cardsAnimators)
        if (auto* animator = ref.Get()) animator->SetRuntimeAnimatorController(nullptr);
}

void HearHearLogic::ActiveTimeLine(bool active) {
    if (auto* director = HearHearIntroAnimationTimeLine.Get()) director->SetEnabled(active);
}

void HearHearLogic::LiftCard(engine::Animator* animator) {
    if (!animator || !cardPlayableDirector) {
        engine::Debug::LogError(animator ? "HearHearLogic: no lifting controller is set; the card stays" : "HearHearLogic: no card animator to lift", this);
        return;
    }
    // A card that already has a controller is left alone, so a second call does not restart its
    // lift.
    if (animator->RuntimeAnimatorController()) return;
    // The controller is in place at once, so the trigger is not lost to its reset.
    animator->SetRuntimeAnimatorController(cardPlayableDirector);
    animator->SetTrigger("Lift");
}

ZS_REFLECT(HearHearLogic) {
    using T = HearHearLogic;
    type.Base<engine::Behaviour>()
        .Field("HearHearIntroAnimationTimeLine", &T::HearHearIntroAnimationTimeLine)
        .Field("cardPlayableDirector", &T::cardPlayableDirector)
        .Field("cardsAnimators", &T::cardsAnimators)
        .Method("ActiveTimeLine", &T::ActiveTimeLine)
        .Method("LiftCard", &T::LiftCard);
}
