/*
 * Converts a JSON token to a boolean by its type. Loading a BoolValue goes through FromToken,
 * which is static so that other code can apply the same rules without a value object.
 */
#include "foundation/values/BoolValue.h"

#include "foundation/helpers/Unicode.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

namespace {

using Internal::Trim;

} // namespace

bool BoolValue::FromToken(const Json& token) {
    switch (token.type()) {
    case Json::value_t::boolean: return token.get<bool>();
    case Json::value_t::number_integer: return token.get<std::int64_t>() != 0;
    // Signed and unsigned numbers are read in their own type, so large unsigned ones need no
    // narrowing.
    case Json::value_t::number_unsigned: return token.get<std::uint64_t>() != 0;
    case Json::value_t::number_float: return token.get<double>() != 0;
    case Json::value_t::string: {
        // Surrounding space and case do not matter: " TRUE " is true. The text "1" throws,
        // although the number 1 is true.
        const auto text = Trim(token.get_ref<const std::string&>());
        if (Internal::EqualsIgnoreCase(text, "true")) return true;
        if (Internal::EqualsIgnoreCase(text, "false")) return false;
        ValueJson::ThrowConversion(token, "Boolean");
    }
    case Json::value_t::null: ValueJson::ThrowConversion(token, "Boolean");
    // Arrays and objects end here and give false without an error.
    default: return false;
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::BoolValue) {
    using ZestLib::BoolValue;
    type.Base<ZestLib::ValueBase>()
        .Field("value", &BoolValue::value)
        .Method("Set", &BoolValue::Set)
        .Method("Clear", &BoolValue::Clear)
        .Method("SetValue", &BoolValue::SetValue);
}
