/*
 * Runs one draggable card of the story-order question: how it joins the manager's list, when its
 * inputs are on, and how it settles on its place. Layering and removal go through the manager and
 * do nothing without one. The manager reaches the cards through its list, so a card that has left
 * it is no longer enabled, pulsed or layered with the others.
 */
#include "reading/books/SequenceCard.h"

#include "reading/books/BookSequenceType.h"

#include "widgets/clickables/Clickable.h"
#include "widgets/drag/DragAndDrop.h"
#include "widgets/highlight/FillHighlight.h"

#include "learning/encounters/Question.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SortingGroup.h"
#include "engine/transform/Transform.h"

namespace ZestLib {

void SequenceCard::Awake() {
    if (!bookSeqenceType) bookSeqenceType = GetWorld()->FindObjectOfType<BookSequenceType>(true);
    if (!bookSeqenceType) {
        engine::Debug::LogError("Need bookSeqenceType compont", this);
        // registered_ stays false here, and the card has joined no list.
        return;
    }
    if (!_sortingGroup) _sortingGroup = GetComponent<engine::SortingGroup>();
    bookSeqenceType->AddSequenceCard(this);
    registered_ = true;
}

void SequenceCard::OnDestroy() { RemoveSelfCard(); }

void SequenceCard::PlayHighLight(int count) {
    if (FillHighlight* highlight = correctHighlight.Get()) highlight->MultiplePulseAndFade(count);
}

void SequenceCard::EnableClickOrDrop(bool flag) {
    if (Clickable* click = clickAble.Get()) click->SetEnabled(false);
    if (Tessel::Tidbits::DragAndDrop* d = drop.Get()) d->SetEnabled(flag);
}

void SequenceCard::InputsOff() { EnableClickOrDrop(false); }

void SequenceCard::SetCardAble(bool flag) {
    if (engine::SceneObject* cover = disableObj.Get()) cover->SetActive(!flag);
    // Tests the mark from before this call, so the order of these two lines matters. Disabling a
    // playable card turns its inputs off and sets the mark; enabling it again finds the mark set,
    // leaves the inputs as they are and clears it. Dragging comes back with a later
    // EnableClickOrDrop(true).
    if (!_isDisable) InputsOff();
    _isDisable = !flag;
}

void SequenceCard::SetTopSortingGroup() {
    // Goes through the manager because the other cards must be put at order 10 before this one is
    // raised to 12.
    if (BookSequenceType* manager = bookSeqenceType.Get()) manager->SetSelectedTopOrder(this);
}

void SequenceCard::SetSortingOrder(int order) {
    if (engine::SortingGroup* group = _sortingGroup.Get()) group->SetSortingOrder(order);
}

void SequenceCard::SelectedCorrect() {
    InputsOff();
    Question* place = question.Get();
    if (!place) {
        engine::Debug::LogError("SequenceCard: " + Owner()->Name() + " has no question to be placed on; it stays where it is", this);
        return;
    }
    engine::Transform* self = Owner()->GetTransform();
    engine::Transform* parent = self->Parent();
    self->SetParent(parent ? parent->Parent() : nullptr);
    // Stops a move still running from an earlier call, so that two tweens do not pull on the card
    // at once.
    place_.Cancel();
    place_ = engine::TweenRunner::Of(*GetWorld())
                 .Move(Owner(), place->Owner()->GetTransform()->Position(), kPlaceSeconds)
                 .SetEase(engine::TweenEase::BounceOut);
    RemoveSelfCard();
}

// Also runs from OnDestroy, so a placed card asks for its removal a second time when it is
// destroyed.
void SequenceCard::RemoveSelfCard() {
    if (BookSequenceType* manager = bookSeqenceType.Get()) manager->RemoveSequenceCard(this);
}

void SequenceCard::SetSelfSlideHome() {
    if (Tessel::Tidbits::DragAndDrop* d = drop.Get()) d->SetNewHome(Owner()->GetTransform());
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::SequenceCard) {
    using T = ZestLib::SequenceCard;
    type.Base<engine::Behaviour>()
        .Field("correctHighlight", &T::correctHighlight)
        .Field("question", &T::question)
        .Field("clickAble", &T::clickAble)
        .Field("drop", &T::drop)
        .Field("disableObj", &T::disableObj)
        .Field("_sortingGroup", &T::_sortingGroup)
        .Field("bookSeqenceType", &T::bookSeqenceType)
        .Field("_isDisable", &T::_isDisable)
        .Method("PlayHighLight", &T::PlayHighLight)
        .Method("EnableClickOrDrop", &T::EnableClickOrDrop)
        .Method("SetCardAble", &T::SetCardAble)
        .Method("SetTopSortingGroup", &T::SetTopSortingGroup)
        .Method("SetSortingOrder", &T::SetSortingOrder)
        .Method("SelectedCorrect", &T::SelectedCorrect)
        .Method("RemoveSelfCard", &T::RemoveSelfCard)
        .Method("SetSelfSlideHome", &T::SetSelfSlideHome);
}
