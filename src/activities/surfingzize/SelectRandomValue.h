// SelectRandomValue: a weighted random choice among values when its state is entered.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/transform/Transform.h"
#include "scripting/statemachine/StateAction.h"

#include <optional>
#include <span>
#include <vector>

namespace SurfinVuvir {

/// An index by weight among the first `count` weights: a weight of +infinity is taken at once as the
/// sum reaches it; zero, negative and NaN weights are never taken; none for no usable weight.
std::optional<std::size_t> PickWeightedIndex(std::span<const float> weights, std::size_t count);

template <class T>
class SelectRandomValue : public ZestLib::StateAction {
public:
    std::vector<T> values;
    /// Parallel to `values`; only indices present in both take part.
    std::vector<float> weights;
    /// Kept when nothing is chosen.
    T selectedValue{};

    void DoEntered() override {
        if (values.empty()) return;
        if (auto i = PickWeightedIndex(weights, values.size())) selectedValue = values[*i];
    }
};

class SelectRandomColor : public SelectRandomValue<engine::Color> {};
class SelectRandomTransform : public SelectRandomValue<engine::Ref<engine::Transform>> {};
class SelectRandomVector3 : public SelectRandomValue<engine::Vector3> {};

} // namespace SurfinVuvir
