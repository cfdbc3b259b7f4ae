/*
 * Relays 2D and 3D contacts to one shared pair of enter and exit events. Each callback finds the
 * other party, asks Matches about it and passes the answer to Relay. The named collider is kept
 * separately for 2D and 3D, while the tag list and the match-any flag serve both.
 */
#include "behaviours/relays/CollisionEvents.h"

#include "behaviours/relays/ContactParty.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace Tessel::Tidbits {

void CollisionEvents::Start() {
    myCollider_ = GetComponent<engine::Collider2D>();
    myCollider3D_ = GetComponent<engine::Collider>();
    // One collider of either kind is enough, and a missing one is only logged.
    if (!myCollider_ && !myCollider3D_) engine::Debug::LogError("Collision Events need a Collider attached", Owner());
    // Without any of these four settings Matches is false for every party, so no event could be
    // raised.
    if (!triggerWithAnyCollider && !otherCollider && !otherCollider3D && otherColliderTags.empty())
        engine::Debug::LogError("You must specify an otherCollider, or tags, or set triggerWithAnyCollider to true.", Owner());
}

bool CollisionEvents::HasTag(const engine::Component* party) const {
    // Reads the party without a null test, so callers must rule out null first. An empty tag list
    // matches nothing.
    return std::find(otherColliderTags.begin(), otherColliderTags.end(), party->Owner()->Tag()) != otherColliderTags.end();
}

bool CollisionEvents::Matches(const engine::Collider2D* party) const {
    // Comes before the match-any flag, so a contact without a collider is refused even when that
    // flag is set.
    if (!party) return false;
    return triggerWithAnyCollider || (otherCollider && otherCollider.Get() == party) || HasTag(party);
}

bool CollisionEvents::Matches(const engine::Collider* party) const {
    if (!party) return false;
    // The tag list is searched only when neither the flag nor the named collider has matched.
    return triggerWithAnyCollider || (otherCollider3D && otherCollider3D.Get() == party) || HasTag(party);
}

void CollisionEvents::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Either side of a 2D collision may be this object's own collider, so ContactParty picks the
    // opposite one before matching.
    Relay(Matches(ContactParty(collision, myCollider_.Get())), true);
}

void CollisionEvents::OnCollisionExit2D(const engine::Collision2D& collision) {
    Relay(Matches(ContactParty(collision, myCollider_.Get())), false);
}

void CollisionEvents::Relay(bool matched, bool enter) {
    if (matched) (enter ? onEnter : onExit).InvokeUnguarded();
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::CollisionEvents) {
    using C = Tessel::Tidbits::CollisionEvents;
    type.Base<engine::Behaviour>()
        .Field("onEnter", &C::onEnter)
        .Field("onExit", &C::onExit)
        .Field("otherCollider", &C::otherCollider)
        .Field("otherCollider3D", &C::otherCollider3D)
        .Field("triggerWithAnyCollider", &C::triggerWithAnyCollider)
        .Field("otherColliderTags", &C::otherColliderTags);
}
