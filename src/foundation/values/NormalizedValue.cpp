/*
 * Holds the clamping that keeps the value within 0..1, which the setters and loading in the class
 * rely on.
 */
#include "foundation/values/NormalizedValue.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>

void NormalizedValue::SetMinumum(float min) {
    if (value < min) value = min;
    // The clamp comes last, so the upper limit beats the minimum: a min of 1.4 leaves the value at
    // 1.
    ClampValue();
}

void NormalizedValue::ClampValue() { value = std::clamp(value, 0.0f, 1.0f); }

ZS_REFLECT(NormalizedValue) {
    type.Base<ZestLib::ValueBase>()
        .Field("value", &NormalizedValue::value)
        .Method("SetValue", &NormalizedValue::SetValue)
        .Method("AdjustByIncrement", &NormalizedValue::AdjustByIncrement)
        .Method("AdjustByFactor", &NormalizedValue::AdjustByFactor)
        .Method("SetMinumum", &NormalizedValue::SetMinumum)
        .Method("ClampValue", &NormalizedValue::ClampValue);
}
