/*
 * Fires TrainIsAwayEvent for each entering collider whose object's name begins with "Caboose":
 * "Caboose2" counts, "caboose" does not, as case matters.
 */
#include "behaviours/relays/TrainIsAway.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"

void TrainIsAway::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && other->Owner()->Name().starts_with("Caboose")) ZestLib::EventExtensions::SafeInvoke(TrainIsAwayEvent);
}

ZS_REFLECT(TrainIsAway) { type.Base<engine::Behaviour>().Field("TrainIsAwayEvent", &TrainIsAway::TrainIsAwayEvent); }
