/*
 * Holds a slot's step from open to filled. A match and a skip share the same filling and differ
 * only in the event raised, while a mismatch leaves the state untouched.
 */
#include "widgets/drag/SpellingSlot.h"

#include "widgets/drag/DragAndSpell.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/reflect/Reflect.h"

void SpellingSlot::Fill(ZestLib::SceneObjectEvent& event, DragAndSpell* tile) {
    // The state changes before the event goes out, so a listener already sees this slot as matched
    // and closed when it opens the next one, as SpellingSlotManager does. A null tile still fills
    // the slot and is reported as a null object.
    SetEnabled(false);
    matched_ = true;
    ZestLib::EventExtensions::SafeInvoke(event, tile ? tile->Owner() : nullptr);
}

void SpellingSlot::HandleSpellingMatch(DragAndSpell* tile) { Fill(onSpellingMatch, tile); }

void SpellingSlot::HandleSpellingSkipped(DragAndSpell* tile) { Fill(onSpellingSkipped, tile); }

void SpellingSlot::HandleSpellingMismatch(DragAndSpell* tile) {
    ZestLib::EventExtensions::SafeInvoke(onSpellingMismatch, tile ? tile->Owner() : nullptr);
}

ZS_REFLECT(SpellingSlot) {
    using T = SpellingSlot;
    type.Base<engine::Behaviour>()
        .Field("onSpellingMatch", &T::onSpellingMatch)
        .Field("onSpellingMismatch", &T::onSpellingMismatch)
        .Field("onSpellingSkipped", &T::onSpellingSkipped)
        .Field("letter", &T::letter)
        .Property("isMatched", &T::IsMatched)
        .Property("isOpenAndAvailable", &T::IsOpenAndAvailable)
        .Method("HandleSpellingMatch", &T::HandleSpellingMatch)
        .Method("HandleSpellingSkipped", &T::HandleSpellingSkipped)
        .Method("HandleSpellingMismatch", &T::HandleSpellingMismatch);
}
