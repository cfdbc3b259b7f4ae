/*
 * Increment raises the count and calls Reset at the threshold; Reset zeroes the count before
 * raising the event, so listeners already read 0.
 */
#include "behaviours/counters/CorrectCount.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"

void CorrectCount::Increment() {
    // With a threshold of 4 the fourth call from 0 resets. Both fields can be set from outside, so
    // >= also catches a count already past the threshold.
    if (++currentValue >= resetThreshold) Reset();
}

void CorrectCount::Reset() {
    currentValue = 0;
    if (Enabled()) ZestLib::EventExtensions::SafeInvoke(onReset, Owner());
}

ZS_REFLECT(CorrectCount) {
    type.Base<engine::Behaviour>()
        .Field("resetThreshold", &CorrectCount::resetThreshold)
        .Field("currentValue", &CorrectCount::currentValue)
        .Field("onReset", &CorrectCount::onReset)
        .Method("Increment", &CorrectCount::Increment)
        .Method("Reset", &CorrectCount::Reset);
}
