// SpellingSlotManager: the slots of one word; opens them one at a time when spelling must be in order,
// passes over slots that hold no letter, and tells when the word is complete.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <vector>

class DragAndSpell;
class SpellingSlot;

class SpellingSlotManager : public engine::Behaviour {
public:
    bool requireSequentialSpelling = false;
    /// Slots whose character is not an ASCII letter are closed from the start and counted as spelt.
    bool skipNonAlphaCharacters = false;
    engine::SceneEvent<> allMatched;
    /// Slots spelt so far, in word order (passed-over slots included).
    int matchedCount = 0;

    const std::vector<engine::Ref<SpellingSlot>>& Slots() const { return _slots; }

    /// Collects the slots on this object and its active descendants in scene order, opens them as the
    /// two flags say and listens to their matches; calling it again starts the word afresh. With
    /// requireSequentialSpelling and no slot it logs an error and stays inert.
    void Initialize();
    /// MatchToSlot when the tile's character is not a letter.
    void MatchIfNonAlpha(DragAndSpell* tile);
    /// Fills the first slot of the tile's character that is not matched, as skipped.
    void MatchToSlot(DragAndSpell* tile);

protected:
    void OnDestroy() override { Unsubscribe(); }

private:
    void HandleSlotMatch(engine::SceneObject* tile);
    /// Counts slots without a letter from matchedCount on as spelt.
    void SkipNonLetters();
    void Unsubscribe();

    std::vector<engine::Ref<SpellingSlot>> _slots;
    /// One per slot of _slots, on its onSpellingMatch.
    std::vector<engine::Connection> subscriptions_;
};
