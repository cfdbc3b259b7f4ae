/*
 * Turns the character's collisions into game calls: contact height is judged first and may end the
 * game, otherwise the touch is reported as a first landing or a repeat. SetGame has to come first,
 * as contacts without a game are ignored.
 */
#include "activities/vaduverezuvuvo/RideroVazozozBlock.h"

#include "activities/vaduverezuvuvo/VaduverEzuvuvoLogic.h"

#include "foundation/extensions/EventExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"

void RideroVazozozBlock::SetGame(VaduverEzuvuvoLogic* game) { game_.Reset(game); }

void RideroVazozozBlock::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.rigidbody || collision.rigidbody->Owner()->Name() != kCharacterName) return;
    auto* game = game_.Get();
    if (!game) return;
    if (game->CheckHeightIsGameOver(collision)) {
        game->GameOver();
        return;
    }
    if (landed_) {
        game->CharacterLanded(Owner(), true);
        return;
    }
    // Set before the event, so listeners reading Landed see true; HandleLanding runs after the
    // game has handled the landing.
    landed_ = true;
    ZestLib::EventExtensions::SafeInvoke(onJumpedOn);
    game->CharacterLanded(Owner(), false);
    HandleLanding();
}

ZS_REFLECT(RideroVazozozBlock) {
    using T = RideroVazozozBlock;
    type.Base<engine::Behaviour>()
        .Field("onJumpedOn", &T::onJumpedOn)
        .Property("Landed", &T::Landed)
        .Method("SetGame", &T::SetGame)
        .Method("HandleLanding", &T::HandleLanding);
}
