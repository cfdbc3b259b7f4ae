// The number converters: deltas, ranges, comparisons, scaling and rounding.
#pragma once

#include "scripting/bindings/BindingConverter.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <vector>

namespace ZestLib {

// Adds a fixed amount to a float input. It supplies only the direction towards the target.
class ConvertFloatDelta : public BindingConverter {
public:
    float delta = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

// The integer counterpart of ConvertFloatDelta; a sum beyond the integer range wraps round instead
// of failing.
class ConvertIntDelta : public BindingConverter {
public:
    int delta = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

// Maps a number linearly from the original range to the new one. Its two static helpers keep no
// state, which lets ConvertFloatRangeToColors use them without an instance.
class ConvertFloatRange : public BindingConverter {
public:
    float originalMin = 0;
    float originalMax = 1;
    float newMin = 0;
    float newMax = 1;
    // Decides what happens outside the original range: with 0..1 mapped to 0..10, an input of 2
    // gives 10 when set and 20 when not.
    bool clamp = true;
    float originalValue = 0; // last input
    float convertedValue = 0; // last result
    static float Convert(float input, float inMin, float inMax, float outMin, float outMax, bool clamp);
    /// A boolean counts as 1 or 0; other kinds by the general conversion (none gives 0).
    static float FloatInput(const Value& input);
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

/// Colour keys blended linearly; alpha is taken from the keys' own alpha.
struct ColorGradient {
    // The colour comes before the time because the default gradient below fills its keys by
    // position; swapping the members would break that initialiser.
    struct Key {
        engine::Color color;
        float time = 0;
    };
    // Must be in ascending order of time; Evaluate neither sorts nor checks them.
    std::vector<Key> keys;
    engine::Color Evaluate(float t) const;
};

// Turns a number into a colour in two steps: the range becomes a position from 0 to 1, and the
// gradient is read at that position.
class ConvertFloatRangeToColors : public BindingConverter {
public:
    float floatMin = 0;
    float floatMax = 1;
    // Red at the low end, yellow in the middle and green at the high end, all opaque.
    ColorGradient colors{{{{1, 0, 0, 1}, 0}, {{1, 0.92156863f, 0.015686275f, 1}, 0.5f}, {{0, 1, 0, 1}, 1}}};
    float originalValue = 0;
    float normalizedValue = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertFloatToVector3 : public BindingConverter {
public:
    // Stays at -1 until a Float or Int32 input has been converted.
    float originalValue = -1;
    engine::Vector3 convertedValue;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

// Compares an integer input with a fixed value, the input standing on the left: InputLessThan with
// a value of 10 is true for 9 and false for 10. An input that is not an Int32 gives false under
// every comparison.
class ConvertIntCompare : public BindingConverter {
public:
    enum class Comparison { InputLessThan, InputLessThanOrEqualTo, InputEqualTo, InputGreaterThanOrEqualTo, InputGreaterThan };
    Comparison comparison = Comparison::InputLessThan;
    int value = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertIntEquals : public BindingConverter {
public:
    int value = 0;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

// Multiplies on the way to the target and divides on the way back. Integers are rounded each way,
// so a round trip need not restore the number: with a factor of 0.5, 3 becomes 2 and returns as 4.
class ConvertMultiplier : public BindingConverter {
public:
    float factor = 1;
    // When false, a scaled Int32 is rounded back to an Int32; when true, the fraction is kept as a
    // Float.
    bool convertIntToFloat = false;
    Value ConvertToTarget(const Value& input) override;
    Value ConvertToSource(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
    const engine::reflect::Type* FieldTargetType(const engine::reflect::Type* from) const override;
    void ConvertFieldToTarget(const void* from, const engine::reflect::Type* fromType, void* to) override;

private:
    Value Scale(const Value& input, bool divide) const;
};

class ConvertRound : public BindingConverter {
public:
    Value ConvertToTarget(const Value& input) override;
    // Rounding cannot be undone, so the target's value goes back as it is; a fraction entered at
    // the target therefore reaches the source unrounded.
    Value ConvertToSource(const Value& input) override { return input; }
    const engine::reflect::Type* TargetHintType() const override;
};

} // namespace ZestLib
