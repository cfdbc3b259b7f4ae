/*
 * Raises one event in a loop, and not at all when the count is zero or negative.
 */
#include "behaviours/relays/EventIterator.h"

#include "engine/reflect/Reflect.h"

void EventIterator::Iterate() {
    // The count is read again on each pass, so a listener that changes it changes the length of
    // the run.
    for (std::int32_t i = 0; i < iterations; ++i) onIteration.InvokeUnguarded();
}

ZS_REFLECT(EventIterator) {
    type.Base<engine::Behaviour>()
        .Field("onIteration", &EventIterator::onIteration)
        .Field("iterations", &EventIterator::iterations)
        .Method("Iterate", &EventIterator::Iterate);
}
