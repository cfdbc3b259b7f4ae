// SpellingSlot: one place of a word that a letter tile fills; while enabled it is open.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"

class DragAndSpell;

class SpellingSlot : public engine::Behaviour {
public:
    /// Each raised with the tile's object.
    ZestLib::SceneObjectEvent onSpellingMatch;
    ZestLib::SceneObjectEvent onSpellingMismatch;
    ZestLib::SceneObjectEvent onSpellingSkipped;
    /// The character the slot wants; compared exactly, case included.
    char32_t letter = 0;

    bool IsMatched() const { return matched_; }
    /// Not matched, and the component enabled.
    bool IsOpenAndAvailable() const { return !matched_ && Enabled(); }

    /// Disables the slot, marks it matched and raises onSpellingMatch.
    void HandleSpellingMatch(DragAndSpell* tile);
    /// Disables the slot, marks it matched and raises onSpellingSkipped.
    void HandleSpellingSkipped(DragAndSpell* tile);
    /// Raises onSpellingMismatch only.
    void HandleSpellingMismatch(DragAndSpell* tile);

private:
    void Fill(ZestLib::SceneObjectEvent& event, DragAndSpell* tile);
    bool matched_ = false;
};
