/*
 * Passes a card's click on to its MemoryLogic and looks up the card's picture, recording and
 * concept by child position, giving null where one cannot be found.
 */
#include "activities/memory/MemoryCard.h"

#include "activities/memory/MemoryLogic.h"

#include "scripting/conditions/Block.h"

#include "foundation/values/ResourceValue.h"
#include "foundation/values/StringValue.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// The position is checked before the child is fetched: with six children, index 5 is read, while
// index 6 fails 6 < 6 and gives null. Reordering a card's children breaks these lookups.
template <typename T>
T* ChildComponent(const engine::SceneObject* card, int index) {
    auto* child = index < card->ChildCount() ? card->GetChild(index) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

} // namespace

void MemoryCard::Start() {
    // An animator already assigned is kept.
    if (!animator) animator = Owner()->GetComponent<engine::Animator>();
}

void MemoryCard::OnClick() {
    // Without a logic the click does nothing.
    if (auto* logic = memoryLogic.Get()) logic->OnClickCard(this);
}

engine::SpriteRenderer* MemoryCard::Picture() const { return ChildComponent<engine::SpriteRenderer>(Owner(), kPictureChild); }
ZestLib::AudioValue* MemoryCard::Recording() const { return ChildComponent<ZestLib::AudioValue>(Owner(), kAudioChild); }
ZestLib::StringValue* MemoryCard::Concept() const { return ChildComponent<ZestLib::StringValue>(Owner(), kConceptChild); }

ZS_REFLECT(MemoryCard) {
    using T = MemoryCard;
    type.Base<engine::Behaviour>()
        .Field("animator", &T::animator)
        .Field("cardBlock", &T::cardBlock)
        .Field("memoryLogic", &T::memoryLogic)
        .Method("OnClick", &T::OnClick);
}
