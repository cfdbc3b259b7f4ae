// BookSequenceType: the story-order question about the book: the cards still in play, which the scene
// enables, pulses, uncovers and layers together, and the drop place's highlight.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace ZestLib {

class FillHighlight;
class Question;
class SequenceCard;

class BookSequenceType : public engine::Behaviour {
public:
    static constexpr int kOrder = 10;
    static constexpr int kTopOrder = 12;

    /// The question whose highlight signals the drop place.
    engine::Ref<Question> question;
    int lightNumber = 2;
    /// The one on question's object when not set.
    engine::Ref<FillHighlight> _fillHighlight;
    /// The cards still in play, in registration order.
    std::vector<engine::Ref<SequenceCard>> sequenceCards;

    void Initialize();
    /// Every card not disabled: tap input off and dragging on or off.
    void EnableClick(bool flag);
    /// Every card not disabled pulses lightNumber times.
    void PlayAnswerHighLight();
    /// Once per card.
    void AddSequenceCard(SequenceCard* card);
    void RemoveSequenceCard(SequenceCard* card);
    /// Holds the highlight colour on the drop place.
    void PlaDropNoticeLight();
    /// Every card uncovered and its disabled mark cleared; its inputs stay as they are.
    void ResetSequenceCards();
    /// Every card at kOrder, then the given one at kTopOrder.
    void SetSelectedTopOrder(SequenceCard* card);
    /// Every card's current position becomes its drag home.
    void SetDragSlideHome();

private:
    /// The live cards now; a callee may change the list while it is walked.
    std::vector<SequenceCard*> Cards() const;
};

} // namespace ZestLib
