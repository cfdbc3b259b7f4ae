/*
 * Turns removal calls and any 2D trigger contact into animator triggers through one helper, which
 * does nothing when no animator is set.
 */
#include "activities/hearhear/HearHearCardLogic.h"

#include "engine/animation/Animator.h"
#include "engine/reflect/Reflect.h"

void HearHearCardLogic::Trigger(const char* name) {
    if (auto* a = animator.Get()) a->SetTrigger(name);
}

void HearHearCardLogic::RemoveCorrectAnswer() { Trigger("Remove Correct Card"); }
void HearHearCardLogic::RemoveAnswer() { Trigger("Remove Card"); }
// The other collider is not examined, so whatever enters starts the swing.
void HearHearCardLogic::OnTriggerEnter2D(engine::Collider2D* /*other*/) { Trigger("Ziredov Swing"); }

ZS_REFLECT(HearHearCardLogic) {
    using T = HearHearCardLogic;
    type.Base<engine::Behaviour>()
        .Field("animator", &T::animator)
        .Method("RemoveCorrectAnswer", &T::RemoveCorrectAnswer)
        .Method("RemoveAnswer", &T::RemoveAnswer);
}
