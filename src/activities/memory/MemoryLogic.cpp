/*
 * Keeps the state of one turn of a pairs game and the count of cards left. OnClickCard stores up
 * to two cards and starts their turning; CompareCards sets isNotMatch and, on a match, copies out
 * the pair's concept, audio and id. The follow-up steps act on the two stored cards through their
 * animators, so they must run before ResetGlobalVariablesToDefault forgets them. That reset is
 * also what lets the next turn's taps in.
 */
#include "activities/memory/MemoryLogic.h"

#include "activities/memory/MemoryCard.h"
#include "activities/memory/WinningStateCard.h"

#include "widgets/layout/GridLayout.h"

#include "scripting/conditions/Block.h"

#include "foundation/values/GuidValue.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/image/Sprite.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/transform/Transform.h"

#include <algorithm>

namespace {

// Every load of a picture makes a sprite of its own, so one resource counts as one sprite.
bool SamePicture(const engine::Sprite* a, const engine::Sprite* b) {
    // A missing sprite matches nothing, not even another missing one, and two different sprites
    // without names do not match either.
    if (!a || !b) return false;
    return a == b || (!a->Name().empty() && a->Name() == b->Name());
}

} // namespace

void MemoryLogic::SetCardCount(ZestLib::ListValue* cardSet) {
    // A null set counts as no cards, which makes AllMatched true at once.
    remainingCards = cardSet ? cardSet->Count() : 0;
    // Half the cards, capped at four: 6 cards give 3 columns, 8 give 4 and 12 still give 4. A
    // single card gives 1 / 2 = 0 and is raised to one column below.
    int columns = std::min(remainingCards / 2, kMaxColumns);
    if (columns < 1) {
        // No column at all would leave a lone card nowhere on the board.
        engine::Debug::LogWarning("MemoryLogic: " + std::to_string(remainingCards) + " cards are too few for pairs; laid out in one column", this);
        columns = 1;
    }
    for (auto& layout : gridLayouts)
        if (auto* grid = layout.Get()) grid->columns = columns;
}

void MemoryLogic::OnClickCard(MemoryCard* card) {
    // Once two cards are stored, further taps are ignored until the turn is reset, so a quick
    // third tap cannot replace a card being compared.
    if (!card || clicks_ >= 2) return;
    // The first card again is no second card: it would match itself.
    if (clicks_ == 1 && first_.Get() == card) return;
    // The block's transform is recorded when the card has a block, otherwise the card's own, so
    // the start position always belongs to the same object as the stored transform.
    engine::Transform* block = card->cardBlock ? card->cardBlock->Owner()->GetTransform() : card->Owner()->GetTransform();
    if (clicks_ == 0) {
        first_ = card;
        firstCardTransform = block;
        firstCardStartPos = block->Position();
        isFirstClick = true;
    } else {
        second_ = card;
        secondCardTransform = block;
        secondCardStartPos = block->Position();
        secondCardAnimator = card->animator;
        isSecondClick = true;
    }
    if (auto* animator = card->animator.Get()) animator->SetTrigger("forward");
    // Raised last, because the branches above use the old count to tell the first card from the
    // second.
    ++clicks_;
}

void MemoryLogic::CompareCards() {
    if (!BothCards()) {
        engine::Debug::LogError("ComparedCards Method Failed", this);
        return;
    }
    MemoryCard* first = first_.Get();
    // Each failed check from here on sets isNotMatch itself, so the result of the previous turn
    // cannot be read as a match.
    if (!first->HasAllChildren() || !second_->HasAllChildren()) {
        engine::Debug::LogError("MemoryLogic: a card has fewer than " + std::to_string(MemoryCard::kChildCount) + " children; no match", this);
        isNotMatch = true;
        return;
    }
    engine::SpriteRenderer* a = first->Picture();
    engine::SpriteRenderer* b = second_->Picture();
    auto* recording = first->Recording();
    auto* conceptText = first->Concept();
    if (!a || !b || !recording || !conceptText) {
        engine::Debug::LogError("MemoryLogic: a card lacks its picture, recording or concept; no match", this);
        isNotMatch = true;
        return;
    }
    // The verdict rests on the pictures alone; recording and concept are only required to be
    // there. On a mismatch the target values keep those of the last matched pair.
    isNotMatch = !SamePicture(a->GetSprite().get(), b->GetSprite().get());
    if (isNotMatch) return;
    // Taken from the first card only, as the two cards form a pair. A value that is not set
    // becomes an empty string.
    targetConcept = conceptText->value.value_or(std::string());
    targetAudio = recording->resource.value_or(std::string());
    // Cleared first, so a pair without an "EncounterID" does not keep the id of the pair before
    // it.
    encounterID = {};
    auto* parameters = first->cardBlock ? first->cardBlock->parameters.Get() : nullptr;
    if (auto* id = parameters ? parameters->GetChild<ZestLib::GuidValue>("EncounterID") : nullptr) encounterID = id->value.ToGuid();
}

// A card without an animator is skipped, and the other card still gets its trigger.
void MemoryLogic::TriggerBoth(const char* trigger) {
    for (auto* card : {first_.Get(), second_.Get()})
        if (auto* animator = card ? card->animator.Get() : nullptr) animator->SetTrigger(trigger);
}

void MemoryLogic::HighlightCards() {
    if (BothCards()) TriggerBoth("correct");
}

void MemoryLogic::FlipBack() {
    if (BothCards()) TriggerBoth("back");
}

void MemoryLogic::FadeOut() {
    if (!BothCards()) {
        engine::Debug::LogError("FadeOut Failed", this);
        return;
    }
    TriggerBoth("fadeout");
    // Takes off two at each call, so it must run once per matched pair: from 8 cards, four calls
    // reach 0 and AllMatched turns true.
    remainingCards -= 2;
}

void MemoryLogic::DisableTargetCards() {
    if (!BothCards()) {
        engine::Debug::LogError("DisableCards Failed", this);
        return;
    }
    // Deactivates the cards' own objects, not their blocks; the stored references stay until the
    // reset.
    first_->Owner()->SetActive(false);
    second_->Owner()->SetActive(false);
}

// Clears only the turn. isNotMatch, the target values and the recorded transforms and positions
// stay readable afterwards, while HighlightCards and FlipBack do nothing until two new cards are
// stored.
void MemoryLogic::ResetGlobalVariablesToDefault() {
    clicks_ = 0;
    first_ = nullptr;
    second_ = nullptr;
    isFirstClick = false;
    isSecondClick = false;
}

// Stands apart from the turn: it reads and changes none of the pair state, and a null card or one
// without an animator is ignored.
void MemoryLogic::OnWinningStateCardClick(WinningStateCard* card) {
    if (auto* animator = card ? card->animator.Get() : nullptr) animator->SetTrigger("CardClickedTrigger");
}

ZS_REFLECT(MemoryLogic) {
    using T = MemoryLogic;
    // TapCount and AllMatched are exposed as properties over their accessors, so they follow
    // clicks_ and remainingCards without being stored a second time.
    type.Base<engine::Behaviour>()
        .Field("gridLayouts", &T::gridLayouts)
        .Field("remainingCards", &T::remainingCards)
        .Field("isFirstClick", &T::isFirstClick)
        .Field("isSecondClick", &T::isSecondClick)
        .Field("isNotMatch", &T::isNotMatch)
        .Field("firstCardTransform", &T::firstCardTransform)
        .Field("secondCardTransform", &T::secondCardTransform)
        .Field("firstCardStartPos", &T::firstCardStartPos)
        .Field("secondCardStartPos", &T::secondCardStartPos)
        .Field("secondCardAnimator", &T::secondCardAnimator)
        .Field("targetConcept", &T::targetConcept)
        .Field("targetAudio", &T::targetAudio)
        .Field("encounterID", &T::encounterID)
        .Property("TapCount", &T::TapCount)
        .Property("AllMatched", &T::AllMatched)
        .Method("SetCardCount", &T::SetCardCount)
        .Method("OnClickCard", &T::OnClickCard)
        .Method("CompareCards", &T::CompareCards)
        .Method("HighlightCards", &T::HighlightCards)
        .Method("FlipBack", &T::FlipBack)
        .Method("FadeOut", &T::FadeOut)
        .Method("DisableTargetCards", &T::DisableTargetCards)
        .Method("ResetGlobalVariablesToDefault", &T::ResetGlobalVariablesToDefault)
        .Method("OnWinningStateCardClick", &T::OnWinningStateCardClick);
}
