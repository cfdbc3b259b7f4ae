// MemoryCard: one card of the pairs game; its children by position hold what it shows and says.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class SpriteRenderer;
} // namespace engine

namespace ZestLib {
class AudioValue;
class Block;
class StringValue;
} // namespace ZestLib

class MemoryLogic;

/// Child 3 shows the picture, child 5 holds the recording, child 6 the concept.
class MemoryCard : public engine::Behaviour {
public:
    static constexpr int kPictureChild = 3;
    static constexpr int kAudioChild = 5;
    static constexpr int kConceptChild = 6;
    static constexpr int kChildCount = 7;

    /// Found on the card when it starts, when not set.
    engine::Ref<engine::Animator> animator;
    /// Its parameters hold the pair's "EncounterID".
    engine::Ref<ZestLib::Block> cardBlock;
    engine::Ref<MemoryLogic> memoryLogic;

    void Start() override;
    /// Bound to the card's click.
    void OnClick();

    bool HasAllChildren() const { return Owner()->ChildCount() >= kChildCount; }
    /// Null when the card has too few children or the child lacks the component.
    engine::SpriteRenderer* Picture() const;
    ZestLib::AudioValue* Recording() const;
    ZestLib::StringValue* Concept() const;
};
