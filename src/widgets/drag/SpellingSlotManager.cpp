/*
 * Tracks the progress of a word with one running count over slots collected in scene order.
 * Initialize has to run first: it gathers the slots, opens or closes them and subscribes to their
 * match events. Each counted match then advances matchedCount and either reports completion or, in
 * sequential spelling, opens the next slot. Fills made through MatchToSlot raise the skipped event
 * instead, so they do not pass through HandleSlotMatch.
 */
#include "widgets/drag/SpellingSlotManager.h"

#include "widgets/drag/DragAndSpell.h"
#include "widgets/drag/ILetter.h"
#include "widgets/drag/SpellingSlot.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/extensions/VectorExtensions.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

using ZestLib::CharExtensions;

void SpellingSlotManager::Unsubscribe() {
    // The two lists run in parallel: index i pairs a connection with the slot it was made on. A
    // slot destroyed since then is passed over.
    for (std::size_t i = 0; i < subscriptions_.size() && i < _slots.size(); ++i)
        if (SpellingSlot* slot = _slots[i].Get()) slot->onSpellingMatch.RemoveListener(subscriptions_[i]);
    subscriptions_.clear();
}

void SpellingSlotManager::SkipNonLetters() {
    const int count = static_cast<int>(_slots.size());
    // For the slots "-", "a", "-", "b" the count goes from 0 to 1 at the start; matching "a" makes
    // it 2 and this loop moves it to 3, the index of "b". A destroyed slot also stops the loop.
    while (matchedCount < count && _slots[matchedCount] && !CharExtensions::IsLetter(_slots[matchedCount]->letter))
        ++matchedCount;
}

void SpellingSlotManager::Initialize() {
    // Must come before _slots is cleared, because the old listeners are removed through the old
    // slots.
    Unsubscribe();
    matchedCount = 0;
    _slots.clear();
    for (SpellingSlot* slot : Owner()->GetComponentsInChildren<SpellingSlot>()) _slots.emplace_back(slot);

    if (requireSequentialSpelling) {
        if (_slots.empty()) {
            engine::Debug::LogError("SpellingSlotManager at " + ZestLib::TransformExtensions::GetFullPath(Owner()) +
                                        " spells in order but has no SpellingSlot to open.",
                                    this);
            return;
        }
        for (const auto& slot : _slots) slot->SetEnabled(false);
    }
    // Slots before the first letter count as spelt, so the count still reaches the end.
    if (skipNonAlphaCharacters) {
        for (const auto& slot : _slots)
            if (!CharExtensions::IsLetter(slot->letter)) slot->SetEnabled(false);
        SkipNonLetters();
    }
    // A word without letters already has its count at the end here, so the bound check keeps the
    // index inside the list.
    if (requireSequentialSpelling && matchedCount < static_cast<int>(_slots.size())) _slots[matchedCount]->SetEnabled(true);

    for (const auto& slot : _slots)
        subscriptions_.push_back(slot->onSpellingMatch.AddListener(this, [this](engine::SceneObject* tile) { HandleSlotMatch(tile); }));
}

void SpellingSlotManager::HandleSlotMatch(engine::SceneObject* tile) {
    // SkipNonLetters has already counted the slots without a letter, so a match by a non-letter
    // tile must not count again.
    if (skipNonAlphaCharacters)
        if (const ILetter* l = ILetter::Of(tile); l && !CharExtensions::IsLetter(l->GetLetter())) return;
    const int count = static_cast<int>(_slots.size());
    if (matchedCount >= count) return; // the word is already complete
    ++matchedCount;
    if (skipNonAlphaCharacters) SkipNonLetters();
    if (matchedCount >= count) {
        ZestLib::EventExtensions::SafeInvoke(allMatched);
        return;
    }
    // In sequential spelling the count is also the index of the next slot to open.
    if (requireSequentialSpelling)
        if (SpellingSlot* next = _slots[matchedCount].Get()) next->SetEnabled(true);
}

void SpellingSlotManager::MatchIfNonAlpha(DragAndSpell* tile) {
    if (tile && !CharExtensions::IsLetter(tile->letter)) MatchToSlot(tile);
}

void SpellingSlotManager::MatchToSlot(DragAndSpell* tile) {
    if (!tile) return;
    for (const auto& ref : _slots) {
        SpellingSlot* slot = ref.Get();
        // Whether the slot is enabled is not checked, because Initialize may have closed the very
        // non-letter slots meant to be filled here. With two slots of the same character, a second
        // call passes the matched first one and fills the second.
        if (!slot || slot->letter != tile->letter || slot->IsMatched()) continue;
        ZestLib::EventExtensions::SafeInvoke(tile->onSpellingSkipped, slot->Owner());
        slot->HandleSpellingSkipped(tile);
        return;
    }
}

ZS_REFLECT(SpellingSlotManager) {
    using T = SpellingSlotManager;
    type.Base<engine::Behaviour>()
        .Field("requireSequentialSpelling", &T::requireSequentialSpelling)
        .Field("skipNonAlphaCharacters", &T::skipNonAlphaCharacters)
        .Field("allMatched", &T::allMatched)
        .Field("matchedCount", &T::matchedCount)
        .Method("Initialize", &T::Initialize)
        .Method("MatchIfNonAlpha", &T::MatchIfNonAlpha)
        .Method("MatchToSlot", &T::MatchToSlot);
}
