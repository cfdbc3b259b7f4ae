// HearHearAnswerContainerLogic: works on every answer card below it at once.
#pragma once

#include "engine/core/Component.h"

class HearHearAnswerContainerLogic : public engine::Behaviour {
public:
    /// Enables every Clickable below this object, inactive ones included.
    void ActivateCards();
    void DeactivateCards();
    void RemoveCorrectAnswer();

private:
    void SetCardsClickable(bool enabled);
};
