// The number converters.
#include "scripting/bindings/NumberConverters.h"

#include "engine/reflect/Convert.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ZestLib {

using engine::reflect::ArgumentError;
using engine::reflect::TypeOf;
using engine::reflect::ValueKind;

namespace {

/// Whole numbers in float arithmetic, halves to even, as the general conversion rounds.
float RoundHalfEven(float x) { return std::nearbyint(x); }

/// A float result going to an integer must fit, else it is an argument error (never a wild cast).
std::int32_t ToInt32(double x) {
    // The rounding comes before the range test, so 2147483647.4 becomes 2147483647 and passes,
    // while 2147483647.6 becomes 2147483648 and is refused.
    const double r = std::nearbyint(x);
    // The limits are compared as doubles because a double holds both of them exactly; as a float
    // the upper one would become 2147483648 and let that value through to the cast. NaN fails the
    // finite test, which matters since it would slip past both comparisons.
    if (!std::isfinite(r) || r < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        r > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        throw ArgumentError("The value " + engine::FormatNumber(x) + " does not fit an integer.");
    return static_cast<std::int32_t>(r);
}

/// Integer deltas wrap the way two's-complement arithmetic does, without signed overflow.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    // Unsigned addition is defined to wrap modulo 2^32, so 2147483647 plus 1 gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

Value ConvertFloatDelta::ConvertToTarget(const Value& input) {
    // Only a Float is shifted. An Int32 is not widened first: it gives the boolean false like
    // every other kind, so the result's kind has to be checked where mixed inputs can occur.
    if (input.Kind() != ValueKind::Float) return false;
    return input.AsFloat() + delta;
}
const engine::reflect::Type* ConvertFloatDelta::TargetHintType() const { return TypeOf<float>(); }

Value ConvertIntDelta::ConvertToTarget(const Value& input) {
    if (input.Kind() != ValueKind::Int32) return false;
    return WrappingAdd(input.AsInt32(), delta);
}
const engine::reflect::Type* ConvertIntDelta::TargetHintType() const { return TypeOf<int>(); }

float ConvertFloatRange::Convert(float input, float inMin, float inMax, float outMin, float outMax, bool clampResult) {
    // The input's position within the input range is carried over to the output range: 5 in 0..10
    // mapped to 100..200 is 0.5 * 100 + 100 = 150. inMin and inMax must differ, as their
    // difference is the divisor. Either range may run downwards.
    float y = (input - inMin) / (inMax - inMin) * (outMax - outMin) + outMin;
    // std::clamp needs its lower bound first, but an output range such as 1 to 0 is allowed, so
    // the two ends are sorted before they serve as bounds.
    if (clampResult) y = std::clamp(y, std::min(outMin, outMax), std::max(outMin, outMax));
    return y;
}

float ConvertFloatRange::FloatInput(const Value& input) {
    if (input.Kind() == ValueKind::Bool) return input.AsBool() ? 1.0f : 0.0f;
    if (input.IsNone()) return 0.0f;
    return engine::reflect::Convert(input, nullptr, TypeOf<float>()).AsFloat();
}

// Both the input as a float and the mapped result stay in fields after the call, so each
// conversion overwrites what the previous one left there.
Value ConvertFloatRange::ConvertToTarget(const Value& input) {
    originalValue = FloatInput(input);
    convertedValue = Convert(originalValue, originalMin, originalMax, newMin, newMax, clamp);
    return convertedValue;
}
const engine::reflect::Type* ConvertFloatRange::TargetHintType() const { return TypeOf<float>(); }

// Walks the keys in stored order and blends the pair around t. With the default keys of
// ConvertFloatRangeToColors, t = 0.25 lies halfway between the keys at 0 and 0.5, so green is half
// of 0.92156863, about 0.46. Times before the first key or after the last take that key's colour
// unblended.
engine::Color ColorGradient::Evaluate(float t) const {
    // Without keys the answer is opaque white; this test must stay first, since front() and back()
    // need at least one key.
    if (keys.empty()) return {1, 1, 1, 1};
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // The first key at or after t closes the segment. The blend share is the distance from a
        // divided by the segment's length, and the division runs only when that length is
        // positive.
        if (t <= b.time) return engine::Color::Lerp(a.color, b.color, b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f);
    }
    return keys.back().color;
}

Value ConvertFloatRangeToColors::ConvertToTarget(const Value& input) {
    originalValue = ConvertFloatRange::FloatInput(input);
    // The range is mapped onto 0..1 with clamping forced on, so 25 in a range of 0..100 asks the
    // gradient for 0.25 and 150 asks for 1.
    normalizedValue = ConvertFloatRange::Convert(originalValue, floatMin, floatMax, 0, 1, true);
    return colors.Evaluate(normalizedValue);
}
const engine::reflect::Type* ConvertFloatRangeToColors::TargetHintType() const { return TypeOf<engine::Color>(); }

// Accepts Float and Int32 and repeats the number on all three axes, so 2 gives (2, 2, 2). Other
// kinds return early with a default vector and leave originalValue and convertedValue as the last
// numeric input set them.
Value ConvertFloatToVector3::ConvertToTarget(const Value& input) {
    float x = 0;
    if (input.Kind() == ValueKind::Float) x = input.AsFloat();
    else if (input.Kind() == ValueKind::Int32) x = static_cast<float>(input.AsInt32());
    else return engine::Vector3{};
    originalValue = x;
    convertedValue = {x, x, x};
    return convertedValue;
}
const engine::reflect::Type* ConvertFloatToVector3::TargetHintType() const { return TypeOf<engine::Vector3>(); }

Value ConvertIntCompare::ConvertToTarget(const Value& input) {
    if (input.Kind() != ValueKind::Int32) return false;
    const int i = input.AsInt32();
    // Each enumerator returns from its own case, so a new comparison needs a case here as well as
    // a name in the reflection block below.
    switch (comparison) {
    case Comparison::InputLessThan: return i < value;
    case Comparison::InputLessThanOrEqualTo: return i <= value;
    case Comparison::InputEqualTo: return i == value;
    case Comparison::InputGreaterThanOrEqualTo: return i >= value;
    case Comparison::InputGreaterThan: return i > value;
    }
    // Reached only when comparison holds a number that matches none of the enumerators.
    return false;
}
const engine::reflect::Type* ConvertIntCompare::TargetHintType() const { return TypeOf<bool>(); }

Value ConvertIntEquals::ConvertToTarget(const Value& input) {
    // The kind is tested first, so AsInt32 is read only from an Int32; a Float 3.0 does not equal
    // the integer 3.
    return input.Kind() == ValueKind::Int32 && input.AsInt32() == value;
}
const engine::reflect::Type* ConvertIntEquals::TargetHintType() const { return TypeOf<bool>(); }

// Does the work for both directions, differing only in multiplying or dividing. The result keeps
// the input's kind, except that an Int32 becomes a Float when convertIntToFloat is set.
Value ConvertMultiplier::Scale(const Value& input, bool divide) const {
    switch (input.Kind()) {
    case ValueKind::Float: return divide ? input.AsFloat() / factor : input.AsFloat() * factor;
    case ValueKind::Int32: {
        const float x = static_cast<float>(input.AsInt32());
        // Integers are scaled as floats, which hold whole numbers exactly only up to 16777216;
        // larger ones may lose their last digits even with a factor of 1.
        const float y = divide ? x / factor : factor * x;
        if (convertIntToFloat) return y;
        // With a factor of 1.5, 3 becomes 4.5 and rounds to 4, while 5 becomes 7.5 and rounds to
        // 8. A quotient by a zero factor is infinite or NaN, so for integers it ends in the
        // ArgumentError of ToInt32; the float case returns it as it is.
        return ToInt32(RoundHalfEven(y));
    }
    default: return input; // none included
    }
}
Value ConvertMultiplier::ConvertToTarget(const Value& input) { return Scale(input, false); }
Value ConvertMultiplier::ConvertToSource(const Value& input) { return Scale(input, true); }
const engine::reflect::Type* ConvertMultiplier::TargetHintType() const { return TypeOf<float>(); }
// Floats only: an int's result depends on convertIntToFloat, which may change between copies.
const engine::reflect::Type* ConvertMultiplier::FieldTargetType(const engine::reflect::Type* from) const {
    return from == TypeOf<float>() ? from : nullptr;
}
// Relies on FieldTargetType having accepted only float, so the type argument goes unread and both
// pointers must be to floats. The product has to stay the same as the Float case of Scale, or the
// two copy paths would disagree.
void ConvertMultiplier::ConvertFieldToTarget(const void* from, const engine::reflect::Type*, void* to) {
    *static_cast<float*>(to) = *static_cast<const float*>(from) * factor;
}

Value ConvertRound::ConvertToTarget(const Value& input) {
    // Anything but a Float passes through unchanged, which suits integers since they are whole
    // already.
    if (input.Kind() != ValueKind::Float) return input;
    // The result is still a Float: 2.5 gives 2.0 and 3.5 gives 4.0.
    return RoundHalfEven(input.AsFloat());
}
const engine::reflect::Type* ConvertRound::TargetHintType() const { return TypeOf<float>(); }

} // namespace ZestLib

// Ties each enumerator to the text it is known by in reflection; renaming a string here changes
// that text without touching the C++ name.
ZS_REFLECT(ZestLib::ConvertIntCompare::Comparison) {
    using C = ZestLib::ConvertIntCompare::Comparison;
    type.Enum("InputLessThan", C::InputLessThan)
        .Enum("InputLessThanOrEqualTo", C::InputLessThanOrEqualTo)
        .Enum("InputEqualTo", C::InputEqualTo)
        .Enum("InputGreaterThanOrEqualTo", C::InputGreaterThanOrEqualTo)
        .Enum("InputGreaterThan", C::InputGreaterThan);
}
ZS_REFLECT(ZestLib::ConvertFloatDelta) { type.Base<engine::Behaviour>().Field("delta", &ZestLib::ConvertFloatDelta::delta); }
ZS_REFLECT(ZestLib::ConvertIntDelta) { type.Base<engine::Behaviour>().Field("delta", &ZestLib::ConvertIntDelta::delta); }
// The last input and result are registered beside the settings, so they can be read by name
// through reflection.
ZS_REFLECT(ZestLib::ConvertFloatRange) {
    using C = ZestLib::ConvertFloatRange;
    type.Base<engine::Behaviour>()
        .Field("originalMin", &C::originalMin)
        .Field("originalMax", &C::originalMax)
        .Field("newMin", &C::newMin)
        .Field("newMax", &C::newMax)
        .Field("clamp", &C::clamp)
        .Field("originalValue", &C::originalValue)
        .Field("convertedValue", &C::convertedValue);
}
ZS_REFLECT(ZestLib::ConvertFloatRangeToColors) {
    using C = ZestLib::ConvertFloatRangeToColors;
    type.Base<engine::Behaviour>()
        .Field("floatMin", &C::floatMin)
        .Field("floatMax", &C::floatMax)
        .Field("originalValue", &C::originalValue)
        .Field("normalizedValue", &C::normalizedValue);
}
ZS_REFLECT(ZestLib::ConvertFloatToVector3) {
    using C = ZestLib::ConvertFloatToVector3;
    type.Base<engine::Behaviour>().Field("originalValue", &C::originalValue).Field("convertedValue", &C::convertedValue);
}
ZS_REFLECT(ZestLib::ConvertIntCompare) {
    using C = ZestLib::ConvertIntCompare;
    type.Base<engine::Behaviour>().Field("comparison", &C::comparison).Field("value", &C::value);
}
ZS_REFLECT(ZestLib::ConvertIntEquals) { type.Base<engine::Behaviour>().Field("value", &ZestLib::ConvertIntEquals::value); }
ZS_REFLECT(ZestLib::ConvertMultiplier) {
    using C = ZestLib::ConvertMultiplier;
    type.Base<engine::Behaviour>().Field("factor", &C::factor).Field("convertIntToFloat", &C::convertIntToFloat);
}
ZS_REFLECT(ZestLib::ConvertRound) { type.Base<engine::Behaviour>(); }
