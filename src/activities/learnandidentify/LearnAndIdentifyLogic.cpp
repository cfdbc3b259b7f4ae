/*
 * Builds a round of draggable cards from bound lists and judges each drop by the card's word.
 * Initialized picks the correct items and records their words, PlayIntro picks the character and
 * the card positions, and SpawnDragCards uses both results, so the order matters. A drop first
 * stores the card in the _currentDrag members and then raises an event; SetAnimaParent,
 * SetCardContainerParent and PlayReturnAnimation act on that stored state instead of taking a
 * card. _cacheCorrectTrans shrinks with each correct drop and feeds FingerStartPos.
 */
#include "activities/learnandidentify/LearnAndIdentifyLogic.h"

#include "widgets/drag/DragAndDrop.h"

#include "behaviours/setters/ImageSetter.h"

#include "foundation/extensions/EventExtensions.h"
#include "foundation/helpers/Enum.h"
#include "foundation/values/ListValue.h"
#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"
#include "foundation/values/TupleValue.h"

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/transform/Transform.h"

#include <algorithm>

using ZestLib::EventExtensions;

namespace {

constexpr engine::Color kWrongCardGrey{0.5f, 0.5f, 0.5f, 1};

// A null item, an item that is not a tuple, and a missing or unset "Word" all give an empty
// string, so callers need no checks of their own.
std::string WordOf(ZestLib::ValueBase* item) {
    auto* tuple = dynamic_cast<ZestLib::TupleValue*>(item);
    auto* word = tuple ? tuple->GetChild<ZestLib::StringValue>("Word") : nullptr;
    return word && word->value ? *word->value : std::string();
}

std::vector<engine::Ref<engine::Transform>> ChildrenOf(const engine::Transform* parent) {
    std::vector<engine::Ref<engine::Transform>> out;
    for (int i = 0; i < parent->ChildCount(); ++i) out.emplace_back(parent->GetChild(i));
    return out;
}

/// The card's child value of that name takes the item's member of the same name, when both exist.
void CopyMember(engine::SceneObject* card, ZestLib::TupleValue* item, const char* name) {
    auto* from = item->GetChild(name);
    auto* child = card->Find(name);
    auto* to = child ? child->GetComponent<ZestLib::ValueBase>() : nullptr;
    // The value crosses as JSON, so the helper need not know its kind. A member the item lacks
    // leaves the child with what the template gave it.
    if (from && to) to->SetJson(from->Value());
}

} // namespace

void LearnAndIdentifyLogic::Initialized() {
    _dragItems.clear();
    _correctSkillConceptStr.clear();
    std::vector<ZestLib::ValueBase*> items;
    // A second list that is set but empty falls through to the first one. Five items in the second
    // list are all used, while five in the first are cut to three.
    if (correctSecondListValue && correctSecondListValue->Count() > 0) {
        items = correctSecondListValue->Items();
    } else if (correctListValue) {
        items = correctListValue->Items();
        if (items.size() > kMaxCorrectItems) items.resize(kMaxCorrectItems);
    } else {
        engine::Debug::LogError("LearnAndIdentifyLogic: no list of correct items is set", this);
        return;
    }
    for (auto* item : items) {
        _dragItems.emplace_back(item);
        _correctSkillConceptStr.push_back(WordOf(item));
    }
}

std::vector<engine::Transform*> LearnAndIdentifyLogic::AnimatorsTrans() const {
    std::vector<engine::Transform*> out;
    if (auto* parent = animatorsParentTrans.Get())
        for (int i = 0; i < parent->ChildCount(); ++i) out.push_back(parent->GetChild(i));
    return out;
}

void LearnAndIdentifyLogic::PlayIntro() {
    if (!categoryType) {
        engine::Debug::LogError("LearnAndIdentifyLogic: no category is set", this);
        return;
    }
    const std::string text = categoryType->value.value_or(std::string());
    const auto category = ZestLib::Enum<CategoryType>::Parse(text);
    // The check comes before the cast to an index: a number such as 7 names no category and stops
    // here, with nothing changed yet.
    if (!ZestLib::Enum<CategoryType>::IsDefined(category)) {
        engine::Debug::LogError("There is no such " + text + " type", this);
        return;
    }
    const auto index = static_cast<std::size_t>(category);
    const auto characters = AnimatorsTrans();
    // Animals, for example, is 3: it takes the fourth character and position set 1, while Clothes,
    // 2, takes the third character and set 0.
    const bool secondSet = category == CategoryType::Toys || category == CategoryType::Animals;
    auto* positions = audioCardPosParent ? audioCardPosParent->GetChild(secondSet ? 1 : 0) : nullptr;
    if (index >= characters.size() || !positions) {
        engine::Debug::LogError("LearnAndIdentifyLogic: the " + text + " character or its card positions are missing", this);
        return;
    }
    _audioCardsTrans = ChildrenOf(positions);
    currentAnimatorTrans = characters[index];
    // The character has to be active before the search below, which for categories other than Toys
    // skips inactive animators.
    currentAnimatorTrans->Owner()->SetActive(true);

    engine::Animator* animator = nullptr;
    engine::Transform* holder = nullptr;
    // A Toys character can hold several animators; one is drawn at random, inactive ones included,
    // and then switched on. Its holding point lies two levels down, at the first child's first
    // child, where the other categories use the animator's first child.
    if (category == CategoryType::Toys) {
        const auto all = currentAnimatorTrans->Owner()->GetComponentsInChildren<engine::Animator>(true);
        if (!all.empty()) {
            animator = all[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(all.size())))];
            animator->Owner()->SetActive(true);
            auto* first = animator->Owner()->GetTransform()->GetChild(0);
            holder = first ? first->GetChild(0) : nullptr;
        }
    } else {
        animator = currentAnimatorTrans->Owner()->GetComponentInChildren<engine::Animator>(false);
        holder = animator ? animator->Owner()->GetTransform()->GetChild(0) : nullptr;
    }
    // The positions and currentAnimatorTrans are already set by now, so cards can still be placed
    // after this error; currentAnimator and the holding point keep their former values.
    if (!animator) {
        engine::Debug::LogError("LearnAndIdentifyLogic: the " + text + " character has no active animator", this);
        return;
    }
    currentAnimator = animator;
    _aniTargetDragCardTrans = holder;
    if (!holder) engine::Debug::LogWarning("LearnAndIdentifyLogic: the character has no point to hold cards", this);
}

void LearnAndIdentifyLogic::SpawnDragCards() {
    if (!dragCardTemplete || !dragCardParent || !incorrectListValue) {
        engine::Debug::LogError("LearnAndIdentifyLogic: the card template, its parent or the list of wrong items is not set", this);
        return;
    }
    // Shuffles in place: position k swaps with a random one from 0 to k, itself included, so every
    // order can come up. With fewer than two positions the loop does nothing.
    for (std::size_t k = 1; k < _audioCardsTrans.size(); ++k)
        std::swap(_audioCardsTrans[k], _audioCardsTrans[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(k) + 1))]);
    // Wrong and correct cards draw on the same shuffled positions, so the making order does not
    // show on screen. Starting at index 0 with five positions and two wrong items, the wrong cards
    // take 0 and 1, and three correct ones take 2, 3 and 4.
    for (auto* item : incorrectListValue->Items()) TemplateDragCard(item, false);
    // A copy: the list is the scene's to change while cards are made.
    const auto correct = _dragItems;
    for (auto& item : correct)
        if (item) TemplateDragCard(item.Get(), true);
}

void LearnAndIdentifyLogic::SpawnAtPosition(engine::Transform* card) {
    if (!card) return;
    if (_audioCardsTrans.empty()) {
        engine::Debug::LogError("LearnAndIdentifyLogic: there are no card positions; the card stays at its parent's origin", this);
        card->SetLocalPosition({});
        return;
    }
    // _cardIndex is a public, reflected field and outlives a change of positions, so it is brought
    // back into range before use.
    if (_cardIndex < 0 || _cardIndex >= static_cast<int>(_audioCardsTrans.size())) _cardIndex = 0;
    if (auto* position = _audioCardsTrans[static_cast<std::size_t>(_cardIndex)].Get()) card->SetPosition(position->Position());
    // The index moves on even when the position object is gone. With four positions, index 3 is
    // followed by 0, so a fifth card shares the first card's place.
    _cardIndex = (_cardIndex + 1) % static_cast<int>(_audioCardsTrans.size());
}

void LearnAndIdentifyLogic::TemplateDragCard(ZestLib::ValueBase* item, bool isCorrect) {
    auto* tuple = dynamic_cast<ZestLib::TupleValue*>(item);
    if (!tuple) {
        engine::Debug::LogWarning("LearnAndIdentifyLogic: an item that is not a tuple is skipped", this);
        return;
    }
    engine::SceneObject* card = engine::Instantiate(dragCardTemplete->Owner(), dragCardParent->Owner());
    card->SetActive(true);
    engine::Transform* cardTrans = card->GetTransform();
    if (isCorrect) _cacheCorrectTrans.emplace_back(cardTrans);
    SpawnAtPosition(cardTrans);

    engine::SpriteRenderer* picture = nullptr;
    if (auto* image = card->Find("Image")) {
        picture = image->GetComponent<engine::SpriteRenderer>();
        auto* icon = tuple->GetChild<ZestLib::ImageValue>("Icon");
        if (auto* setter = image->GetComponent<Tessel::Tidbits::ImageSetter>(); setter && icon)
            setter->SetImage(icon->resource.value_or(std::string()));
    }
    auto* conceptObject = card->Find("SkillConcept");
    auto* conceptValue = conceptObject ? conceptObject->GetComponent<ZestLib::StringValue>() : nullptr;
    if (conceptValue) conceptValue->SetValue(WordOf(tuple));
    for (const char* name : {"Sound", "CorrectSoundEffect", "IncorrectSoundEffect"}) CopyMember(card, tuple, name);

    auto* drag = card->GetComponent<Tessel::Tidbits::DragAndDrop>();
    if (!drag) return;
    drag->onSlideHomeEnded.AddListener(this, [this] { EventExtensions::SafeInvoke(ondragSlideHomeEnded); });
    // The listener runs after this method has returned, so it holds references that can be checked
    // rather than bare pointers. The word is read from the card at the moment of the drop, and a
    // card without one passes an empty string.
    drag->onDropSuccess.AddListener(this, [this, cardRef = engine::Ref<engine::Transform>(cardTrans),
                                           pictureRef = engine::Ref<engine::SpriteRenderer>(picture),
                                           valueRef = engine::Ref<ZestLib::StringValue>(conceptValue)] {
        auto* value = valueRef.Get();
        DroppedOffTarget(value && value->value ? *value->value : std::string(), cardRef.Get(), pictureRef.Get());
    });
}

void LearnAndIdentifyLogic::DroppedOffTarget(const std::string& word, engine::Transform* card, engine::SpriteRenderer* picture) {
    // Set before either event goes out, since a listener may move the card at once through
    // SetAnimaParent.
    _currentDragTrans = card;
    auto* drag = card ? card->Owner()->GetComponent<Tessel::Tidbits::DragAndDrop>() : nullptr;
    // The word decides, not the list the card came from: a wrong item whose word matches a correct
    // one counts as correct.
    const bool correct = std::find(_correctSkillConceptStr.begin(), _correctSkillConceptStr.end(), word) != _correctSkillConceptStr.end();
    if (correct) {
        std::erase_if(_cacheCorrectTrans, [card](const engine::Ref<engine::Transform>& t) { return t.Get() == card; });
        // A card on the character stays there: picked up again, it would count a second time.
        if (drag) drag->SetEnabled(false);
        EventExtensions::SafeInvoke(dragOffOnTargetEvent, word);
        return;
    }
    // Only a wrong drop fills these two, ahead of the event, so that PlayReturnAnimation can be
    // called from its listener. A correct drop leaves them pointing at the previous wrong card.
    _currentDragSprite = picture;
    _currentDragAndDrop = drag;
    EventExtensions::SafeInvoke(dragOffEvent, word);
}

void LearnAndIdentifyLogic::PlayAnimatorByTriger(std::string trigger) {
    if (auto* animator = currentAnimator.Get()) animator->SetTrigger(trigger);
    else engine::Debug::LogWarning("LearnAndIdentifyLogic: no character to play " + trigger, this);
}

void LearnAndIdentifyLogic::ShowSparkles(bool show) {
    if (auto* sparkles = currentAnimatorTrans ? currentAnimatorTrans->GetChild(0) : nullptr) sparkles->Owner()->SetActive(show);
}

void LearnAndIdentifyLogic::PlayReturnAnimation() {
    auto* drag = _currentDragAndDrop.Get();
    if (!drag) {
        engine::Debug::LogWarning("LearnAndIdentifyLogic: no wrong card was dropped to send back", this);
        return;
    }
    if (auto* picture = _currentDragSprite.Get()) picture->SetColor(kWrongCardGrey);
    drag->SlideHome();
    drag->SetEnabled(false);
}

void LearnAndIdentifyLogic::SetAnimaParent() {
    auto* card = _currentDragTrans.Get();
    auto* holder = _aniTargetDragCardTrans.Get();
    if (!card || !holder) return;
    card->SetParent(holder);
    // Local zero counts from the new parent, so the reset has to follow the reparenting to put the
    // card on the holding point.
    card->SetLocalPosition({});
}

void LearnAndIdentifyLogic::SetCardContainerParent() {
    if (auto* card = _currentDragTrans.Get(); card && dragCardParent) card->SetParent(dragCardParent.Get());
}

engine::Vector3 LearnAndIdentifyLogic::FingerStartPos() const {
    // Cards that are gone are left out first, so the random pick covers only those that still
    // exist. With two left of three, the index is 0 or 1.
    std::vector<engine::Transform*> left;
    for (auto& t : _cacheCorrectTrans)
        if (auto* card = t.Get()) left.push_back(card);
    if (!left.empty()) return left[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(left.size())))]->Position();
    engine::Debug::LogWarning("LearnAndIdentifyLogic: no correct card is left for the hint; it starts on the character", this);
    // The fallbacks run in order: the holding point, the character itself, then the zero vector
    // when no character has been chosen.
    if (auto* holder = _aniTargetDragCardTrans.Get()) return holder->Position();
    return currentAnimatorTrans ? currentAnimatorTrans->Position() : engine::Vector3{};
}

ZS_REFLECT(LearnAndIdentifyLogic::CategoryType) {
    using C = LearnAndIdentifyLogic::CategoryType;
    type.Enum("Food", C::Food).Enum("Toys", C::Toys).Enum("Clothes", C::Clothes).Enum("Animals", C::Animals);
}

ZS_REFLECT(LearnAndIdentifyLogic) {
    using T = LearnAndIdentifyLogic;
    type.Base<engine::Behaviour>()
        .Field("categoryType", &T::categoryType)
        .Field("correctListValue", &T::correctListValue)
        .Field("correctSecondListValue", &T::correctSecondListValue)
        .Field("incorrectListValue", &T::incorrectListValue)
        .Field("animatorsParentTrans", &T::animatorsParentTrans)
        .Field("dragCardParent", &T::dragCardParent)
        .Field("dragCardTemplete", &T::dragCardTemplete)
        .Field("audioCardPosParent", &T::audioCardPosParent)
        .Field("currentAnimatorTrans", &T::currentAnimatorTrans)
        .Field("currentAnimator", &T::currentAnimator)
        .Field("_cardIndex", &T::_cardIndex)
        .Field("_aniTargetDragCardTrans", &T::_aniTargetDragCardTrans)
        .Field("ondragSlideHomeEnded", &T::ondragSlideHomeEnded)
        .Field("dragOffOnTargetEvent", &T::dragOffOnTargetEvent)
        .Field("dragOffEvent", &T::dragOffEvent)
        .Property("FingerStartPos", &T::FingerStartPos)
        .Property("DragItemCount", &T::DragItemCount)
        .Method("Initialized", &T::Initialized)
        .Method("PlayIntro", &T::PlayIntro)
        .Method("SpawnDragCards", &T::SpawnDragCards)
        .Method("SpawnAtPosition", &T::SpawnAtPosition)
        .Method("PlayAnimatorByTriger", &T::PlayAnimatorByTriger)
        .Method("ShowSparkles", &T::ShowSparkles)
        .Method("PlayReturnAnimation", &T::PlayReturnAnimation)
        .Method("SetAnimaParent", &T::SetAnimaParent)
        .Method("SetCardContainerParent", &T::SetCardContainerParent);
}
