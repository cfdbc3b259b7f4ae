/*
 * Asks the world to destroy the owning object, and does nothing when there is no world.
 */
#include "behaviours/relays/DestroyHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

void DestroyHelper::Destroy() {
    if (engine::World* w = GetWorld()) w->Destroy(Owner());
}

ZS_REFLECT(DestroyHelper) { type.Base<engine::Behaviour>().Method("Destroy", &DestroyHelper::Destroy); }
