/*
 * Converts JSON tokens to 32-bit integers; a number or text that does not fit throws instead of
 * being cut off. FromToken chooses by token type, and reals go through RoundHalfToEven and then
 * CheckedInt32, so the range is tested on the rounded number.
 */
#include "foundation/values/IntValue.h"

#include "foundation/helpers/Unicode.h"

#include "engine/reflect/Reflect.h"

#include <cmath>
#include <limits>
#include <utility>

namespace ZestLib {

namespace {

using Internal::Trim;

/// Half-way cases go to the even neighbour.
double RoundHalfToEven(double x) {
    const double floor = std::floor(x);
    const double diff = x - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1;
    // The floor settles the tie: 2.5 has the even floor 2 and gives 2, 3.5 has floor 3 and gives
    // 4, and -2.5 has floor -3 and gives -2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::int32_t CheckedInt32(const Json& token, double number) {
    // Tested before the cast, because casting NaN, an infinity or an out-of-range double to an
    // integer is undefined. 2147483647.4 arrives here as 2147483647 and passes; 2147483647.5
    // arrives as 2147483648 and throws.
    if (!std::isfinite(number) || number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        ValueJson::ThrowConversion(token, "Int32");
    return static_cast<std::int32_t>(number);
}

} // namespace

std::int32_t IntValue::FromToken(const Json& token) {
    switch (token.type()) {
    case Json::value_t::number_integer: {
        const auto n = token.get<std::int64_t>();
        if (!std::in_range<std::int32_t>(n)) ValueJson::ThrowConversion(token, "Int32");
        return static_cast<std::int32_t>(n);
    }
    case Json::value_t::number_unsigned: {
        // Read as unsigned, since 2^64 - 1 read as int64_t would become -1 and pass the range
        // check.
        const auto n = token.get<std::uint64_t>();
        if (!std::in_range<std::int32_t>(n)) ValueJson::ThrowConversion(token, "Int32");
        return static_cast<std::int32_t>(n);
    }
    case Json::value_t::number_float: return CheckedInt32(token, RoundHalfToEven(token.get<double>()));
    case Json::value_t::boolean: return token.get<bool>() ? 1 : 0;
    case Json::value_t::string: {
        const auto n = engine::ParseInteger(Trim(token.get_ref<const std::string&>()));
        if (!n || !std::in_range<std::int32_t>(*n)) ValueJson::ThrowConversion(token, "Int32");
        return static_cast<std::int32_t>(*n);
    }
    case Json::value_t::null: ValueJson::ThrowConversion(token, "Int32");
    default: return 0;
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::IntValue) {
    using ZestLib::IntValue;
    type.Base<ZestLib::ValueBase>()
        .Field("value", &IntValue::value)
        .Method("SetValue", &IntValue::SetValue)
        .Method("SetValue", &IntValue::SetValueFrom)
        .Method("Increment", &IntValue::Increment)
        .Method("Decrement", &IntValue::Decrement)
        .Method("ZeroOut", &IntValue::ZeroOut);
}
