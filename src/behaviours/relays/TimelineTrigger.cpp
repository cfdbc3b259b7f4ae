/*
 * Starts the director on its own object, looked up when first needed; without one, Trigger does
 * nothing.
 */
#include "behaviours/relays/TimelineTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

void TimelineTrigger::Trigger() {
    if (!playable_) playable_ = GetComponent<engine::PlayableDirector>();
    if (engine::PlayableDirector* d = playable_.Get()) d->Play();
}

ZS_REFLECT(TimelineTrigger) { type.Base<engine::Behaviour>().Method("Trigger", &TimelineTrigger::Trigger); }
