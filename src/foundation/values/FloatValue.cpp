/*
 * Converts a JSON token to a float by its type. FromToken reads numbers and numeric text as
 * doubles and passes both through ToSingle, so the same range rule holds for either; LoadInternal
 * stores the result.
 */
#include "foundation/values/FloatValue.h"

#include "foundation/helpers/Unicode.h"

#include "engine/reflect/Reflect.h"

#include <cfloat>
#include <limits>

namespace ZestLib {

namespace {

using Internal::Trim;

/// Doubles beyond the float range become infinities instead of an undefined conversion.
float ToSingle(double d) {
    // For example, 1e39 becomes infinity. NaN fails both comparisons and stays NaN through the
    // cast.
    if (d > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (d < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

} // namespace

float FloatValue::FromToken(const Json& token) {
    switch (token.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    // Whole numbers take the same path, so large ones lose digits a float cannot hold.
    case Json::value_t::number_float: return ToSingle(token.get<double>());
    case Json::value_t::boolean: return token.get<bool>() ? 1.0f : 0.0f;
    case Json::value_t::string: {
        const auto d = engine::ParseDouble(Trim(token.get_ref<const std::string&>()));
        // Text that is no number is an error, not 0.
        if (!d) ValueJson::ThrowConversion(token, "Single");
        return ToSingle(*d);
    }
    case Json::value_t::null: ValueJson::ThrowConversion(token, "Single");
    // Arrays and objects end here.
    default: return 0;
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::FloatValue) {
    using ZestLib::FloatValue;
    type.Base<ZestLib::ValueBase>().Field("value", &FloatValue::value).Method("SetValue", &FloatValue::SetValue);
}
