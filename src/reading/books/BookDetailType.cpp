/*
 * Finds the cards of a detail question and passes click and pulse commands on to them.
 * GetCorrectDetailCard fills detailCards and correctCard from the question, and the other methods
 * work on those two fields. Until they are filled, the other methods have no card to act on and do
 * nothing.
 */
#include "reading/books/BookDetailType.h"

#include "reading/books/DetailCard.h"

#include "learning/encounters/Question.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace ZestLib {

void BookDetailType::GetCorrectDetailCard() {
    detailCards.clear();
    correctCard = nullptr;
    // Both results are already reset here, so a missing question leaves no cards from an earlier
    // call.
    Question* question = quesion.Get();
    if (!question) {
        engine::Debug::LogError("Can't find correct answer", this);
        return;
    }
    for (DetailCard* card : question->Owner()->GetComponentsInChildren<DetailCard>(true)) detailCards.emplace_back(card);
    for (Answer* answer : question->Answers()) {
        if (!answer->IsCorrect()) continue;
        correctCard = answer->GetComponent<DetailCard>();
        // The search ends at the first correct answer even if it carries no DetailCard; that case
        // reaches the error below too.
        break;
    }
    if (!correctCard) engine::Debug::LogError("Can't find correct answer", this);
}

void BookDetailType::EnableClick(bool flag) {
    for (auto& card : detailCards)
        if (card) card->EnableClick(flag);
}

void BookDetailType::PlayCorrectNotice(bool flag) {
    if (DetailCard* card = correctCard.Get()) card->PlayHighLight(flag);
}

void BookDetailType::PlayNotice(bool flag) {
    for (auto& card : detailCards)
        if (card) card->PlayHighLight(flag);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::BookDetailType) {
    using T = ZestLib::BookDetailType;
    type.Base<engine::Behaviour>()
        .Field("quesion", &T::quesion)
        .Field("detailCards", &T::detailCards)
        .Field("correctCard", &T::correctCard)
        .Method("GetCorrectDetailCard", &T::GetCorrectDetailCard)
        .Method("EnableClick", &T::EnableClick)
        .Method("PlayCorrectNotice", &T::PlayCorrectNotice)
        .Method("PlayNotice", &T::PlayNotice);
}
