// RideroVazozozBlock: a block of the jumping game: it tells the game when the character lands on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/Contacts3D.h"

class VaduverEzuvuvoLogic;

/// Only touches of a body whose object is named "Character" count.
class RideroVazozozBlock : public engine::Behaviour, public engine::ICollisionHandler3D {
public:
    static constexpr const char* kCharacterName = "Character";

    engine::SceneEvent<> onJumpedOn;

    void SetGame(VaduverEzuvuvoLogic* game);
    VaduverEzuvuvoLogic* Game() const { return game_.Get(); }
    bool Landed() const { return landed_; }

    void OnCollisionEnter(const engine::Collision& collision) override;
    /// What the block does when first landed on; nothing here.
    virtual void HandleLanding() {}

private:
    engine::Ref<VaduverEzuvuvoLogic> game_;
    bool landed_ = false;
};
