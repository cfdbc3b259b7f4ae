// The other party of a 2D collision as the contact relays see it.
#pragma once

#include "engine/physics/Collision2D.h"

namespace Tessel::Tidbits {

/// The collision's own collider when its other one is `mine`, else the collision's collider.
inline engine::Collider2D* ContactParty(const engine::Collision2D& collision, const engine::Collider2D* mine) {
    return collision.collider == mine ? collision.otherCollider : collision.collider;
}

} // namespace Tessel::Tidbits
