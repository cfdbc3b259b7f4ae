/*
 * Runs a pick-a-card question: it remembers the tapped card, tells whether that card is marked as
 * the target, covers it, or animates the border of the target card. SelectCard has to come before
 * IsTarget and DisableCard, which work on the remembered card and yield false or do nothing
 * without one. HighlightCard is independent of the selection and searches the card list itself.
 */
#include "reading/books/BookComprehensionLogic.h"

#include "widgets/highlight/ColorAnima.h"

#include "foundation/values/BoolValue.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace ZestLib {

namespace {

engine::SceneObject* Part(const engine::Component* logic, engine::SceneObject* card, const char* child) {
    // A null card returns null without a message; only a card lacking the child is logged.
    engine::SceneObject* part = card ? card->Find(child) : nullptr;
    if (!part && card)
        engine::Debug::LogError("BookComprehensionLogic: the card " + card->Name() + " has no child \"" + child + "\"", logic);
    return part;
}

/// Quiet: IsTarget is polled by conditions every frame, so a missing value is reported at the selection.
const BoolValue* TargetValue(const engine::SceneObject* card) {
    const engine::SceneObject* part = card ? card->Find("IsTarget") : nullptr;
    return part ? part->GetComponent<BoolValue>() : nullptr;
}

} // namespace

void BookComprehensionLogic::Init() {
    for (auto& card : cards)
        if (card) card->SetActive(true);
}

void BookComprehensionLogic::SelectCard(engine::SceneObject* card) {
    // Stored even when the value is missing; IsTarget then answers false for it.
    _cardSelected = card;
    if (card && !TargetValue(card))
        engine::Debug::LogError("BookComprehensionLogic: the card " + card->Name() + " has no \"IsTarget\" value", this);
}

bool BookComprehensionLogic::IsTarget() const {
    const BoolValue* value = TargetValue(_cardSelected.Get());
    return value && value->value;
}

void BookComprehensionLogic::DisableCard() {
    if (engine::SceneObject* cover = Part(this, _cardSelected.Get(), "Disable")) cover->SetActive(true);
}

void BookComprehensionLogic::HighlightCard() {
    // The search runs only while no target is held, so changing a card's value later does not move
    // the hint. The first marked card in list order wins.
    if (!_correctCard) {
        for (auto& card : cards) {
            if (!card) continue;
            if (!TargetValue(card.Get())) {
                engine::Debug::LogError("BookComprehensionLogic: the card " + card->Name() + " has no \"IsTarget\" value", this);
                // A card without the value does not end the search; a later one may still be the
                // target.
                continue;
            }
            if (TargetValue(card.Get())->value) {
                _correctCard = card;
                break;
            }
        }
    }
    if (!_correctCard) {
        engine::Debug::LogError("BookComprehensionLogic: no card is marked as the target", this);
        return;
    }
    engine::SceneObject* border = Part(this, _correctCard.Get(), "Border");
    auto* anima = border ? border->GetComponent<ColorAnima>() : nullptr;
    if (!anima) {
        // Part has already logged a missing border, so only a border without the animation is
        // reported here.
        if (border) engine::Debug::LogError("BookComprehensionLogic: the border of " + _correctCard->Name() + " has no ColorAnima", this);
        return;
    }
    if (!anima->Enabled()) anima->SetEnabled(true);
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::BookComprehensionLogic) {
    using T = ZestLib::BookComprehensionLogic;
    type.Base<engine::Behaviour>()
        .Field("cards", &T::cards)
        .Field("_correctCard", &T::_correctCard)
        .Field("_cardSelected", &T::_cardSelected)
        .Property("IsTarget", &T::IsTarget)
        .Method("Init", &T::Init)
        .Method("SelectCard", &T::SelectCard)
        .Method("DisableCard", &T::DisableCard)
        .Method("HighlightCard", &T::HighlightCard);
}
