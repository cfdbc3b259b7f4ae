/*
 * Makes the receiver and its Notify method known to reflection.
 */
#include "engine/animation/SignalReceiver.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(engine::SignalReceiver) {
    type.Base<engine::Behaviour>().Method("Notify", &engine::SignalReceiver::Notify);
}
