/*
 * Registers the value, its step and the call that adds them with reflection.
 */
#include "behaviours/counters/Incrementor.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(Incrementor) {
    type.Base<engine::Behaviour>()
        .Field("value", &Incrementor::value)
        .Field("delta", &Incrementor::delta)
        .Method("Increment", &Incrementor::Increment);
}
