// WinningStateCard: the card shown once every pair is found; tapping it ends the game.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
}

class MemoryLogic;

class WinningStateCard : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> cardGameObj;
    engine::Ref<engine::Animator> animator;
    engine::Ref<MemoryLogic> memoryLogic;

    /// Bound to the card's click.
    void OnClick();
};
