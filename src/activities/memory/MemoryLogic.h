// MemoryLogic: the pairs game. Two cards are turned a turn, compared by the picture they show, and then
// faded when they match or turned back; the cards are laid out in up to four columns.
#pragma once

#include "foundation/helpers/Guid.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Transform;
} // namespace engine

namespace ZestLib {
class GridLayout;
class ListValue;
} // namespace ZestLib

class MemoryCard;
class WinningStateCard;

/// The turn is the scene's: after two taps it calls CompareCards, then HighlightCards and FadeOut (and
/// DisableTargetCards) on a match or FlipBack otherwise, then ResetGlobalVariablesToDefault.
class MemoryLogic : public engine::Behaviour {
public:
    static constexpr int kMaxColumns = 4;

    std::vector<engine::Ref<ZestLib::GridLayout>> gridLayouts;
    int remainingCards = 8;
    bool isFirstClick = false;
    bool isSecondClick = false;
    bool isNotMatch = true;
    engine::Ref<engine::Transform> firstCardTransform;
    engine::Ref<engine::Transform> secondCardTransform;
    engine::Vector3 firstCardStartPos;
    engine::Vector3 secondCardStartPos;
    engine::Ref<engine::Animator> secondCardAnimator;
    /// Of the last matched pair; empty before one.
    std::string targetConcept;
    std::string targetAudio;
    ZestLib::Guid encounterID;

    /// remainingCards from the set; each layout gets min(count / 2, 4) columns, at least one.
    void SetCardCount(ZestLib::ListValue* cardSet);
    /// Takes the first two taps of a turn; a second tap on the first card is not one of them.
    void OnClickCard(MemoryCard* card);
    /// A match shows one picture on both: one sprite, or sprites loaded from one resource. A card with
    /// fewer than seven children counts as no match (logged).
    void CompareCards();
    void HighlightCards();
    void FlipBack();
    void FadeOut();
    void DisableTargetCards();
    void ResetGlobalVariablesToDefault();
    void OnWinningStateCardClick(WinningStateCard* card);

    int TapCount() const { return clicks_; }
    bool AllMatched() const { return remainingCards <= 0; }
    MemoryCard* FirstCard() const { return first_.Get(); }
    MemoryCard* SecondCard() const { return second_.Get(); }

private:
    bool BothCards() const { return first_ && second_; }
    void TriggerBoth(const char* trigger);

    int clicks_ = 0;
    engine::Ref<MemoryCard> first_;
    engine::Ref<MemoryCard> second_;
};
