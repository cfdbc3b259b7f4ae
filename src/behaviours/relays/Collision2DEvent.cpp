/*
 * Filters 2D trigger and collision contacts and raises the enter or exit event for those that
 * match. Trigger contacts bring the other collider directly, while collisions first go through
 * ContactParty to find it. A match is by identity or by part of the object's name.
 */
#include "behaviours/relays/Collision2DEvent.h"

#include "behaviours/relays/ContactParty.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace Tessel::Tidbits {

void Collision2DEvent::Start() {
    myCollider_ = GetComponent<engine::Collider2D>();
    // Only logs: contacts are still handled, and ContactParty then compares against null.
    if (!myCollider_) engine::Debug::LogError("Collision Events need a Collider attached", Owner());
}

bool Collision2DEvent::NameMatches(const engine::Collider2D* party) const {
    // The empty test is needed because find reports an empty text in every name. "Enemy" matches
    // "BigEnemy2", with case respected.
    return party && !otherName.empty() && party->Owner()->Name().find(otherName) != std::string::npos;
}

void Collision2DEvent::Trigger(engine::Collider2D* party, bool enter) {
    if (IsOther(party) || (Enabled() && NameMatches(party))) (enter ? onEnter : onExit).InvokeUnguarded();
}

void Collision2DEvent::Collide(const engine::Collision2D& collision, bool enter) {
    const engine::Collider2D* party = ContactParty(collision, myCollider_.Get());
    if (Enabled() && (IsOther(party) || NameMatches(party))) (enter ? onEnter : onExit).InvokeUnguarded();
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::Collision2DEvent) {
    using C = Tessel::Tidbits::Collision2DEvent;
    type.Base<engine::Behaviour>()
        .Field("onEnter", &C::onEnter)
        .Field("onExit", &C::onExit)
        .Field("otherCollider", &C::otherCollider)
        .Field("otherName", &C::otherName);
}
