/*
 * Passes the engine's enable and disable callbacks on to two scene events through SafeInvoke, and
 * keeps no state between them.
 */
#include "behaviours/relays/EnabledEvents.h"

#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"

void EnabledEvents::OnEnable() { ZestLib::EventExtensions::SafeInvoke(onEnable); }
void EnabledEvents::OnDisable() { ZestLib::EventExtensions::SafeInvoke(onDisable); }

ZS_REFLECT(EnabledEvents) {
    type.Base<engine::Behaviour>().Field("onEnable", &EnabledEvents::onEnable).Field("onDisable", &EnabledEvents::onDisable);
}
