/*
 * Increment and Decrement mirror each other: each moves the count by one and raises one event, for
 * the end if it was reached, otherwise the in-between one with the new value. A step tried at an
 * end moves nothing; it raises that end's event again if reFireEvents is set and logs an error if
 * not.
 */
#include "behaviours/counters/Counter.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace Tessel::Tidbits {

void Counter::Increment() {
    if (!Enabled()) return;
    if (count_ < Max) {
        ++count_;
        // Moved before the events, so a listener that reads count finds this step already in it.
        ++count;
        // With Max 3, steps from 0 raise the in-between event with 1 and 2, then only
        // onMaxReached.
        if (count_ == Max) onMaxReached.InvokeUnguarded();
        else onValueChangedInBetween.InvokeUnguarded(count_);
    } else if (count_ == Max && reFireEvents) {
        onMaxReached.InvokeUnguarded();
    } else {
        // A count above Max, possible after SetValue or a lowered Max, also ends here, whatever
        // reFireEvents says.
        engine::Debug::LogError("Count is already at max value " + std::to_string(Max), Owner());
    }
}

void Counter::Decrement() {
    if (!Enabled()) return;
    if (count_ > 0) {
        --count_;
        --count;
        if (count_ == 0) onZeroReached.InvokeUnguarded();
        else onValueChangedInBetween.InvokeUnguarded(count_);
    } else if (count_ == 0 && reFireEvents) {
        onZeroReached.InvokeUnguarded();
    } else {
        // A negative count from SetValue ends here too, even with reFireEvents set.
        engine::Debug::LogError("Count is already 0", Owner());
    }
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::Counter) {
    using C = Tessel::Tidbits::Counter;
    type.Base<engine::Behaviour>()
        .Field("count", &C::count)
        .Field("Max", &C::Max)
        .Field("reFireEvents", &C::reFireEvents)
        .Field("onZeroReached", &C::onZeroReached)
        .Field("onMaxReached", &C::onMaxReached)
        .Field("onValueChangedInBetween", &C::onValueChangedInBetween)
        .Property("AtOrAboveMax", &C::AtOrAboveMax)
        .Method("Increment", &C::Increment)
        .Method("Decrement", &C::Decrement)
        .Method("SetValue", &C::SetValue);
}
