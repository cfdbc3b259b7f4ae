/*
 * Registers the count and its operations with reflection; the logic itself is inline in the class.
 */
#include "behaviours/counters/SimpleCounter.h"

#include "engine/reflect/Reflect.h"

ZS_REFLECT(SimpleCounter) {
    type.Base<engine::Behaviour>()
        .Field("count", &SimpleCounter::count)
        .Method("Increment", &SimpleCounter::Increment)
        .Method("Decrement", &SimpleCounter::Decrement)
        .Method("Reset", &SimpleCounter::Reset);
}
