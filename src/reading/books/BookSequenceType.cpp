/*
 * Keeps the list of cards of a sequence question and applies clicking, highlights, drawing order
 * and slide-home to them as a group. Most methods go through Cards, which leaves out cards that no
 * longer exist. The _isDisable flag of a card takes it out of clicking and answer highlights until
 * ResetSequenceCards clears it.
 */
#include "reading/books/BookSequenceType.h"

#include "reading/books/SequenceCard.h"

#include "widgets/drag/DragAndDrop.h"
#include "widgets/highlight/FillHighlight.h"

#include "learning/encounters/Question.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace ZestLib {

// Returns a separate list, so a change to sequenceCards during a loop does not disturb that loop.
std::vector<SequenceCard*> BookSequenceType::Cards() const {
    std::vector<SequenceCard*> out;
    out.reserve(sequenceCards.size());
    for (const auto& card : sequenceCards)
        if (SequenceCard* c = card.Get()) out.push_back(c);
    return out;
}

void BookSequenceType::Initialize() {
    // A highlight that is already set is kept; the question's own is only the fallback.
    if (!_fillHighlight && question) _fillHighlight = question->GetComponent<FillHighlight>();
}

// Skips disabled cards for both values of flag, so these keep the click state they had.
void BookSequenceType::EnableClick(bool flag) {
    for (SequenceCard* card : Cards())
        if (!card->_isDisable) card->EnableClickOrDrop(flag);
}

void BookSequenceType::PlayAnswerHighLight() {
    for (SequenceCard* card : Cards())
        if (!card->_isDisable) card->PlayHighLight(lightNumber);
}

void BookSequenceType::AddSequenceCard(SequenceCard* card) {
    if (!card) return;
    const engine::Ref<SequenceCard> ref(card);
    // Compared by Ref, so adding the same card twice keeps one entry at its first position.
    if (std::find(sequenceCards.begin(), sequenceCards.end(), ref) == sequenceCards.end()) sequenceCards.push_back(ref);
}

void BookSequenceType::RemoveSequenceCard(SequenceCard* card) {
    const engine::Ref<SequenceCard> ref(card);
    // Also drops entries whose card is gone, so a null card simply tidies the list.
    std::erase_if(sequenceCards, [&](const engine::Ref<SequenceCard>& c) { return c == ref || !c; });
}

void BookSequenceType::PlaDropNoticeLight() {
    if (FillHighlight* highlight = _fillHighlight.Get()) highlight->StartHighlight();
}

void BookSequenceType::ResetSequenceCards() {
    for (SequenceCard* card : Cards()) {
        // Hides the cover and clears the flag together, but does not turn clicking back on; that
        // takes a later EnableClick(true).
        if (engine::SceneObject* cover = card->disableObj.Get()) cover->SetActive(false);
        card->_isDisable = false;
    }
}

void BookSequenceType::SetSelectedTopOrder(SequenceCard* card) {
    // Lowers all the cards first, so at most one is on top afterwards; a null card leaves none
    // raised.
    for (SequenceCard* c : Cards()) c->SetSortingOrder(kOrder);
    if (card) card->SetSortingOrder(kTopOrder);
}

void BookSequenceType::SetDragSlideHome() {
    for (SequenceCard* card : Cards()) card->SetSelfSlideHome();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::BookSequenceType) {
    using T = ZestLib::BookSequenceType;
    type.Base<engine::Behaviour>()
        .Field("question", &T::question)
        .Field("lightNumber", &T::lightNumber)
        .Field("_fillHighlight", &T::_fillHighlight)
        .Field("sequenceCards", &T::sequenceCards)
        .Method("Initialize", &T::Initialize)
        .Method("EnableClick", &T::EnableClick)
        .Method("PlayAnswerHighLight", &T::PlayAnswerHighLight)
        .Method("AddSequenceCard", &T::AddSequenceCard)
        .Method("RemoveSequenceCard", &T::RemoveSequenceCard)
        .Method("PlaDropNoticeLight", &T::PlaDropNoticeLight)
        .Method("ResetSequenceCards", &T::ResetSequenceCards)
        .Method("SetSelectedTopOrder", &T::SetSelectedTopOrder)
        .Method("SetDragSlideHome", &T::SetDragSlideHome);
}
