// Randomizer: puts a random number into an IntValue or FloatValue, once when it wakes and on request.
#pragma once

#include "foundation/values/ValueBase.h"

namespace ZestLib {

class Randomizer : public engine::Component {
public:
    /// Empty: the value on the same object.
    engine::Ref<ValueBase> value;
    float minValue = 0;
    float maxValue = 1;

    void Awake() override;
    /// Floats: from minValue to maxValue, both ends possible. Integers: both bounds truncated towards
    /// zero, the upper one excluded; equal bounds give the minimum and reversed bounds are swapped.
    void Randomize();
};

} // namespace ZestLib
