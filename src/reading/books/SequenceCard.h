// SequenceCard: a picture of the book that the child drags onto its place in the story; a right drop
// bounces onto the place and locks the card.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
class SceneObject;
class SortingGroup;
} // namespace engine

namespace Tessel::Tidbits {
class DragAndDrop;
}

namespace ZestLib {

class BookSequenceType;
class Clickable;
class FillHighlight;
class Question;

/// Registers with its BookSequenceType when it wakes (the first in the scene when none is set) and leaves
/// its list when it is placed or destroyed.
class SequenceCard : public engine::Behaviour {
public:
    static constexpr float kPlaceSeconds = 0.5f;

    engine::Ref<FillHighlight> correctHighlight;
    /// The place where the card belongs.
    engine::Ref<Question> question;
    /// Kept disabled while the card can be dragged.
    engine::Ref<Clickable> clickAble;
    engine::Ref<Tessel::Tidbits::DragAndDrop> drop;
    /// The cover shown while the card is disabled.
    engine::Ref<engine::SceneObject> disableObj;
    engine::Ref<engine::SortingGroup> _sortingGroup;
    engine::Ref<BookSequenceType> bookSeqenceType;
    bool _isDisable = false;

    void PlayHighLight(int count);
    /// Tap input off; dragging on or off.
    void EnableClickOrDrop(bool flag);
    /// Covers the card for false and uncovers it for true; the inputs go off unless it is disabled
    /// already; the disabled mark becomes !flag.
    void SetCardAble(bool flag);
    void SetTopSortingGroup();
    void SetSortingOrder(int order);
    /// Up to the grandparent, then onto the question's place over kPlaceSeconds with the bounce; inputs
    /// off; out of the card list. Without a question: logged, and the card stays with its inputs off.
    void SelectedCorrect();
    void RemoveSelfCard();
    void SetSelfSlideHome();

    bool IsRegistered() const { return registered_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InputsOff();

    bool registered_ = false;
    engine::TweenHandle place_;
};

} // namespace ZestLib
