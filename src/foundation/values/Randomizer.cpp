/*
 * Draws a random number between two float bounds and writes it into the target value, with the
 * draw chosen by the target's type. Awake fills in a missing target from its own object before the
 * first draw; later calls to Randomize reuse that target and do nothing if there is none.
 */
#include "foundation/values/Randomizer.h"

#include "foundation/values/FloatValue.h"
#include "foundation/values/IntValue.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ZestLib {

namespace {

/// Truncated towards zero; bounds beyond the integer range are held at its ends.
int Truncate(float bound) {
    // NaN has no integer value and would pass through the clamp, so it is settled here. The clamp
    // works in double because float cannot hold the largest int exactly.
    if (std::isnan(bound)) return 0;
    const double t = std::trunc(static_cast<double>(bound));
    return static_cast<int>(std::clamp(t, static_cast<double>(std::numeric_limits<int>::min()), static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

void Randomizer::Awake() {
    if (!value) value.Reset(GetComponent<ValueBase>());
    Randomize();
}

void Randomizer::Randomize() {
    ValueBase* target = value.Get();
    if (!target) return;
    if (auto* f = dynamic_cast<FloatValue*>(target)) {
        f->SetValue(engine::Random::Range(minValue, maxValue));
    } else if (auto* i = dynamic_cast<IntValue*>(target)) {
        int low = Truncate(minValue), high = Truncate(maxValue);
        if (low > high) std::swap(low, high);
        // Bounds 1.9 and 4.2 become 1 and 4 and give 1, 2 or 3; the bounds 4 and 1 are swapped and
        // give the same. The default bounds 0 and 1 give only 0.
        i->SetValue(low == high ? low : engine::Random::Range(low, high));
    } else {
        engine::Debug::Log("Only int and float values are supported by Randomizer", this);
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::Randomizer) {
    using ZestLib::Randomizer;
    type.Base<engine::Component>()
        .Field("value", &Randomizer::value)
        .Field("minValue", &Randomizer::minValue)
        .Field("maxValue", &Randomizer::maxValue)
        .Method("Randomize", &Randomizer::Randomize);
}
