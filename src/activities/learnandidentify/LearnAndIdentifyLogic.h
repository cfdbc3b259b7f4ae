// LearnAndIdentifyLogic: the drag activity about one category of things: builds the cards from the bound
// lists, picks the category's character and tells the scene which cards were dropped on it.
#pragma once

#include "foundation/events/EventKinds.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace ZestLib {
class ListValue;
class StringValue;
class ValueBase;
} // namespace ZestLib

namespace Tessel::Tidbits {
class DragAndDrop;
}

/// The flow (prompts, hints, praise, the end) is the scene's: it calls the operations in the order
/// Initialized, PlayIntro, SpawnDragCards and answers the two drop events. An item is a tuple with "Word",
/// "Icon", "Sound" and optionally "CorrectSoundEffect" and "IncorrectSoundEffect".
class LearnAndIdentifyLogic : public engine::Behaviour {
public:
    enum class CategoryType { Food = 0, Toys = 1, Clothes = 2, Animals = 3 };
    static constexpr int kMaxCorrectItems = 3;

    /// The category's name; text that names none counts as Food.
    engine::Ref<ZestLib::StringValue> categoryType;
    /// At most the first kMaxCorrectItems are used.
    engine::Ref<ZestLib::ListValue> correctListValue;
    /// When set and not empty, all of its items are used instead.
    engine::Ref<ZestLib::ListValue> correctSecondListValue;
    engine::Ref<ZestLib::ListValue> incorrectListValue;
    /// One child per category, in the order of CategoryType; each holds the character and, as its
    /// first child, a sparkles object.
    engine::Ref<engine::Transform> animatorsParentTrans;
    engine::Ref<engine::Transform> dragCardParent;
    /// Children "Image" (ImageSetter, sprite renderer), "SkillConcept", "Sound", "CorrectSoundEffect",
    /// "IncorrectSoundEffect".
    engine::Ref<Tessel::Tidbits::DragAndDrop> dragCardTemplete;
    /// Two position sets: child 0 for food and clothes, child 1 for toys and animals.
    engine::Ref<engine::Transform> audioCardPosParent;
    engine::Ref<engine::Transform> currentAnimatorTrans;
    engine::Ref<engine::Animator> currentAnimator;

    std::vector<std::string> _correctSkillConceptStr;
    /// Correct cards not dropped on the character yet.
    std::vector<engine::Ref<engine::Transform>> _cacheCorrectTrans;
    std::vector<engine::Ref<engine::Transform>> _audioCardsTrans;
    int _cardIndex = 0;
    std::vector<engine::Ref<ZestLib::ValueBase>> _dragItems;
    /// Where a correct card is held while the character moves.
    engine::Ref<engine::Transform> _aniTargetDragCardTrans;

    engine::SceneEvent<> ondragSlideHomeEnded;
    /// A correct card was dropped on the character; carries its word.
    ZestLib::SingleStringEvent dragOffOnTargetEvent;
    /// A wrong card was dropped on the character; carries its word.
    ZestLib::SingleStringEvent dragOffEvent;

    engine::Ref<engine::Transform> _currentDragTrans;
    engine::Ref<engine::SpriteRenderer> _currentDragSprite;
    engine::Ref<Tessel::Tidbits::DragAndDrop> _currentDragAndDrop;

    /// Chooses the correct items and their words.
    void Initialized();
    /// Chooses the category's character and card positions; logs "There is no such <text> type" for a
    /// number outside the categories.
    void PlayIntro();
    /// Shuffles the positions, then makes the wrong cards and the correct ones, in that order.
    void SpawnDragCards();
    /// Puts the card at the next position (wrapping); with no positions at the parent's origin, logged.
    void SpawnAtPosition(engine::Transform* card);
    void PlayAnimatorByTriger(std::string trigger);
    void ShowSparkles(bool show);
    /// The last wrong card turns grey, slides home and can no longer be dragged.
    void PlayReturnAnimation();
    /// The last dropped card goes under the character's holding point at local zero.
    void SetAnimaParent();
    /// The last dropped card goes back under dragCardParent.
    void SetCardContainerParent();

    /// Where the hint finger starts: a random correct card not dropped yet; with none left, the holding
    /// point on the character (a warning).
    engine::Vector3 FingerStartPos() const;
    int DragItemCount() const { return static_cast<int>(_dragItems.size()); }

    /// The transforms of the immediate children of animatorsParentTrans, in order.
    std::vector<engine::Transform*> AnimatorsTrans() const;

private:
    void TemplateDragCard(ZestLib::ValueBase* item, bool isCorrect);
    void DroppedOffTarget(const std::string& word, engine::Transform* card, engine::SpriteRenderer* picture);
};
