/*
 * Keeps track of the picked card and prepares its tween and fade, on a background chosen by Init.
 * Select stores the card that FadeInLastCard later works on, so a fade without an earlier pick
 * does nothing. SetClickable is independent of the pick: it goes through the children of cardRoot
 * and reads their tasks.
 */
#include "activities/photoplay/PhotoPlayLogic.h"

#include "behaviours/tweens/TweenToPoint.h"
#include "scripting/conditions/Task.h"
#include "widgets/clickables/Clickable.h"

#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace {

// The tween below a card starts at the card's place moved along the depth axis.
void StartTweenAt(engine::Transform& card, float dz, const engine::Object* context) {
    // Sets the start point alone and does not set the tween going. A card at depth 2 gets 1.9 from
    // Select and 2.1 from FadeInLastCard.
    auto* tween = card.Owner()->GetComponentInChildren<Tessel::Tidbits::TweenToPoint>(true);
    if (!tween) {
        engine::Debug::LogError("PhotoPlay: the card \"" + card.Owner()->Name() + "\" has no tween below it", context);
        return;
    }
    tween->startPoint = card.Position() + engine::Vector3(0, 0, dz);
}

} // namespace

void PhotoPlayLogic::Init() {
    if (backgroundSprites.empty()) {
        engine::Debug::LogWarning("PhotoPlay has no background pictures; the background stays", this);
        return;
    }
    if (!bg) return;
    // The upper bound has to be exclusive for the index to stay valid: three pictures give 0, 1 or
    // 2.
    bg->SetSprite(backgroundSprites[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(backgroundSprites.size())))]);
}

void PhotoPlayLogic::Select(engine::Transform* card) {
    // Stored before the event, so listeners already see the new card. A null card clears the
    // selection and the event is still raised.
    currentSelected.Reset(card);
    onSelectItem.Invoke();
    if (card) StartTweenAt(*card, -kDepthStep, this);
}

void PhotoPlayLogic::SetClickable(bool clickable) {
    if (!cardRoot) return;
    for (const auto& card : cardRoot->Owner()->Children()) {
        auto* click = card->GetComponent<ZestLib::Clickable>();
        if (!click) continue;
        const auto* task = card->GetComponent<Task>();
        // A card without a Task counts as not complete and follows the argument.
        click->SetEnabled(clickable && !(task && task->IsComplete()));
    }
}

void PhotoPlayLogic::FadeInLastCard() {
    engine::Transform* card = currentSelected.Get();
    if (!card) return;
    // The start point is written before the trigger, so it is in place when the fade begins.
    StartTweenAt(*card, kDepthStep, this);
    if (auto* animator = card->Owner()->GetComponentInChildren<engine::Animator>(true))
        animator->SetTrigger("FadeIn");
    else
        engine::Debug::LogError("PhotoPlay: the card \"" + card->Owner()->Name() + "\" has no animator below it", this);
}

ZS_REFLECT(PhotoPlayLogic) {
    using T = PhotoPlayLogic;
    type.Base<engine::Behaviour>()
        .Field("onSelectItem", &T::onSelectItem)
        .Field("currentSelected", &T::currentSelected)
        .Field("cardRoot", &T::cardRoot)
        .Field("backgroundSprites", &T::backgroundSprites)
        .Field("bg", &T::bg)
        .Method("Init", &T::Init)
        .Method("Select", &T::Select)
        .Method("SetClickable", &T::SetClickable)
        .Method("FadeInLastCard", &T::FadeInLastCard);
}
