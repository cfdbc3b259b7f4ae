/*
 * Switches tapping on or off for a whole set of answer cards and sends them their removal trigger,
 * looking the cards up anew on each call, so no list has to be kept.
 */
#include "activities/hearhear/HearHearAnswerContainerLogic.h"

#include "activities/hearhear/HearHearCardLogic.h"

#include "widgets/clickables/Clickable.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

void HearHearAnswerContainerLogic::SetCardsClickable(bool enabled) {
    for (auto* clickable : Owner()->GetComponentsInChildren<ZestLib::Clickable>(true)) clickable->SetEnabled(enabled);
}

void HearHearAnswerContainerLogic::ActivateCards() { SetCardsClickable(true); }
void HearHearAnswerContainerLogic::DeactivateCards() { SetCardsClickable(false); }

void HearHearAnswerContainerLogic::RemoveCorrectAnswer() {
    // Every card gets the call; nothing here picks out the correct one.
    for (auto* card : Owner()->GetComponentsInChildren<HearHearCardLogic>(true)) card->RemoveCorrectAnswer();
}

ZS_REFLECT(HearHearAnswerContainerLogic) {
    using T = HearHearAnswerContainerLogic;
    type.Base<engine::Behaviour>()
        .Method("ActivateCards", &T::ActivateCards)
        .Method("DeactivateCards", &T::DeactivateCards)
        .Method("RemoveCorrectAnswer", &T::RemoveCorrectAnswer);
}
