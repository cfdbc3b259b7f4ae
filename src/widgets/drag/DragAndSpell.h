// DragAndSpell: a letter tile. Released over slots it touches, it fills the first touched open slot of
// its letter or reports a mismatch; released over none it drops as a DragAndDrop.
#pragma once

#include "widgets/drag/DragAndDrop.h"
#include "widgets/drag/ILetter.h"

#include "foundation/events/EventKinds.h"

#include "engine/physics/Collision2D.h"

#include <vector>

class SpellingSlot;

class DragAndSpell : public Tessel::Tidbits::DragAndDrop, public ILetter, public engine::ITriggerHandler2D {
public:
    /// Raised with the tile's own object (onSpellingSkipped with the slot's object).
    ZestLib::SceneObjectEvent onSpellingMatch;
    ZestLib::SceneObjectEvent onSpellingMismatch;
    ZestLib::SceneObjectEvent onSpellingSkipped;
    char32_t letter = 0;

    char32_t GetLetter() const override { return letter; }
    void SetLetter(char32_t value) override { letter = value; }
    /// The slots whose trigger contact began and has not ended, in the order touched.
    const std::vector<engine::Ref<SpellingSlot>>& TouchedSlots() const { return _touchedSlots; }

    /// With no touched slot, DragAndDrop's drop. Otherwise the first touched slot of this letter that is
    /// open fills (match); with none, the tile and each touched slot report a mismatch once. A mismatch
    /// does not slide the tile home by itself.
    void EndDrag() override;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    std::vector<engine::Ref<SpellingSlot>> _touchedSlots;
};
