// JSON helpers of the value model: float texts, scalar texts, token paths and the conversion error.
#pragma once

#include "engine/reflect/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace ZestLib {

using Json = engine::Json;

struct ValueJson {
    /// A 32-bit float as the number its shortest text reads as, so 0.1f writes 0.1 and 2.0f writes 2.0
    /// (still a real number when read back).
    static Json FromSingle(float value);
    /// Whether the token is a string, number, boolean or null.
    static bool IsScalar(const Json& token) { return token.is_primitive() && !token.is_binary(); }
    /// The invariant text of a scalar: numbers as "2.5", booleans as "True"/"False", strings as they are;
    /// none for null and for tokens that are not scalars.
    static std::optional<std::string> ScalarText(const Json& token);
    /// The compact JSON text used in messages.
    static std::string Text(const Json& token);
    /// The token a path selects: property names separated by dots, array positions in square brackets,
    /// quoted names in brackets ("a.b[0]", "$.a['b c']"); an empty path is the token itself. Null when the
    /// path leads nowhere or does not parse.
    static const Json* SelectToken(const Json& token, std::string_view path);
    /// Throws engine::reflect::ConversionError: "Can not convert <kind of token> to <target>."
    [[noreturn]] static void ThrowConversion(const Json& token, std::string_view target);
};

} // namespace ZestLib
