// BookDetailType: a detail question about the book whose answers are cards; the cards can be made
// tappable, and the correct one, or every one, pulses.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace ZestLib {

class DetailCard;
class Question;

class BookDetailType : public engine::Behaviour {
public:
    /// The question whose answers are the cards.
    engine::Ref<Question> quesion;
    std::vector<engine::Ref<DetailCard>> detailCards;
    engine::Ref<DetailCard> correctCard;

    /// Collects the cards below the question in scene order and takes the one of the first answer that is
    /// correct; without one, logs "Can't find correct answer" and has no correct card.
    void GetCorrectDetailCard();
    void EnableClick(bool flag);
    void PlayCorrectNotice(bool flag);
    void PlayNotice(bool flag);
};

} // namespace ZestLib
