/*
 * Turns a call of Trigger into the onTriggered event; both are registered by name for scene
 * wiring.
 */
#include "behaviours/relays/SimpleEvent.h"

#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"

void SimpleEvent::Trigger() { ZestLib::EventExtensions::SafeInvoke(onTriggered); }

ZS_REFLECT(SimpleEvent) {
    type.Base<engine::Behaviour>().Field("onTriggered", &SimpleEvent::onTriggered).Method("Trigger", &SimpleEvent::Trigger);
}
