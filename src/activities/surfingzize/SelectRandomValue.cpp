/*
 * Chooses an index with a chance proportional to its weight, in one pass for the sum and one that
 * walks the running share up to a random draw. The select actions use it on state entry and share
 * one registration template.
 */
#include "activities/surfingzize/SelectRandomValue.h"

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

namespace SurfinVuvir {

std::optional<std::size_t> PickWeightedIndex(std::span<const float> weights, std::size_t count) {
    const std::size_t n = std::min(weights.size(), count);
    if (n == 0) return std::nullopt;
    float sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float w = weights[i];
        if (std::isnan(w) || w < 0) continue;
        if (std::isinf(w)) return i;
        sum += w;
    }
    const float r = engine::Random::Value();
    float total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float w = weights[i];
        // Zero is skipped too, or weights {0, 1} with a draw of exactly 0 would choose the first.
        if (std::isnan(w) || w <= 0) continue;
        // Weights 1 and 3 give running shares of 0.25 and 1, so a draw of 0.6 takes the second.
        total += w / sum;
        if (r <= total) return i;
    }
    return std::nullopt;
}

} // namespace SurfinVuvir

namespace {

template <class S>
void RegisterSelect(auto& type) {
    type.template Base<ZestLib::StateAction>()
        .Field("values", &S::values)
        .Field("weights", &S::weights)
        .Field("selectedValue", &S::selectedValue);
}

} // namespace

ZS_REFLECT(SurfinVuvir::SelectRandomColor) { RegisterSelect<SurfinVuvir::SelectRandomColor>(type); }
ZS_REFLECT(SurfinVuvir::SelectRandomTransform) { RegisterSelect<SurfinVuvir::SelectRandomTransform>(type); }
ZS_REFLECT(SurfinVuvir::SelectRandomVector3) { RegisterSelect<SurfinVuvir::SelectRandomVector3>(type); }
