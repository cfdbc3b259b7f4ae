/*
 * Turns a collision into a call to Surfer::Die and remembers that it did; nothing here sets the
 * flag back, so it stays true after the first hit.
 */
#include "activities/surfingzize/Attacker.h"

#include "activities/surfingzize/Surfer.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"

void Attacker::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    auto* surfer = collision.collider->Owner()->GetComponentInParent<Surfer>(true);
    if (!surfer) return;
    surfer->Die();
    hasInflictedDeath_ = true;
}

ZS_REFLECT(Attacker) {
    type.Base<engine::Behaviour>().Property("HasInflictedDeath", &Attacker::HasInflictedDeath);
}
