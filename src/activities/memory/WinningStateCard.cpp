/*
 * Hands a click on the card to the MemoryLogic it refers to, passing itself as the clicked card;
 * while that reference yields nothing, the click has no effect.
 */
#include "activities/memory/WinningStateCard.h"

#include "activities/memory/MemoryLogic.h"

#include "engine/animation/Animator.h"
#include "engine/reflect/Reflect.h"

void WinningStateCard::OnClick() {
    if (auto* logic = memoryLogic.Get()) logic->OnWinningStateCardClick(this);
}

ZS_REFLECT(WinningStateCard) {
    using T = WinningStateCard;
    type.Base<engine::Behaviour>()
        .Field("cardGameObj", &T::cardGameObj)
        .Field("animator", &T::animator)
        .Field("memoryLogic", &T::memoryLogic)
        .Method("OnClick", &T::OnClick);
}
