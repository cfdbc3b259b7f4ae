/*
 * Keeps a list of the slots a letter tile is touching and, on release, looks for one that wants
 * its letter. The trigger callbacks add one entry per contact begun and remove one per contact
 * ended, so a slot may be listed more than once. EndDrag clears out dead entries, reduces the rest
 * to distinct slots and settles the release as a match, a mismatch or a plain drop.
 */
#include "widgets/drag/DragAndSpell.h"

#include "widgets/drag/SpellingSlot.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

ILetter* ILetter::Of(const engine::SceneObject* object) {
    return object ? object->GetComponent<ILetter>() : nullptr;
}

namespace {

SpellingSlot* SlotOf(const engine::Collider2D* other) {
    return other ? other->Owner()->GetComponent<SpellingSlot>() : nullptr;
}

} // namespace

void DragAndSpell::OnTriggerEnter2D(engine::Collider2D* other) {
    if (SpellingSlot* slot = SlotOf(other)) _touchedSlots.emplace_back(slot);
}

void DragAndSpell::OnTriggerExit2D(engine::Collider2D* other) {
    SpellingSlot* slot = SlotOf(other);
    if (!slot) return;
    // Removes a single entry: a slot entered through two colliders stays touched until both have
    // been left.
    auto it = std::find_if(_touchedSlots.begin(), _touchedSlots.end(), [slot](const auto& r) { return r.Get() == slot; });
    if (it != _touchedSlots.end()) _touchedSlots.erase(it);
}

void DragAndSpell::EndDrag() {
    if (!IsDragging()) return;
    // Must precede the empty test, so that a tile whose touched slots were all destroyed still
    // gets the plain drop, and so that the pointers gathered below are not null.
    std::erase_if(_touchedSlots, [](const auto& r) { return !r; });
    if (_touchedSlots.empty()) {
        // The dragging flag must still be set here, since the base version returns at once without
        // it. That is why StopDragging comes only afterwards.
        DragAndDrop::EndDrag();
        return;
    }
    StopDragging();
    // A slot met through two of its colliders is listed twice; it is asked once.
    std::vector<SpellingSlot*> touched;
    for (const auto& r : _touchedSlots)
        if (std::find(touched.begin(), touched.end(), r.Get()) == touched.end()) touched.push_back(r.Get());
    for (SpellingSlot* slot : touched)
        if (slot->letter == letter && slot->IsOpenAndAvailable()) {
            ZestLib::EventExtensions::SafeInvoke(onSpellingMatch, Owner());
            slot->HandleSpellingMatch(this);
            return;
        }
    ZestLib::EventExtensions::SafeInvoke(onSpellingMismatch, Owner());
    // Also reached when the letter fits but the slot is not open and available.
    for (SpellingSlot* slot : touched) slot->HandleSpellingMismatch(this);
}

ZS_REFLECT(DragAndSpell) {
    using T = DragAndSpell;
    type.Base<Tessel::Tidbits::DragAndDrop>()
        .Field("onSpellingMatch", &T::onSpellingMatch)
        .Field("onSpellingMismatch", &T::onSpellingMismatch)
        .Field("onSpellingSkipped", &T::onSpellingSkipped)
        .Field("letter", &T::letter)
        .Method("EndDrag", &T::EndDrag);
}
