/*
 * Forwards a method name from scene wiring to the engine's broadcast, starting at the owner and
 * using the options set on this component.
 */
#include "behaviours/relays/BroadcastMessageHelper.h"

#include "engine/reflect/Reflect.h"

void BroadcastMessageHelper::BroadcastMessageWithOptions(std::string methodName) {
    engine::Messages::Broadcast(*Owner(), methodName, options);
}

ZS_REFLECT(BroadcastMessageHelper) {
    type.Base<engine::Behaviour>()
        .Field("options", &BroadcastMessageHelper::options)
        .Method("BroadcastMessageWithOptions", &BroadcastMessageHelper::BroadcastMessageWithOptions);
}
