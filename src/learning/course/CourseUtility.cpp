/*
 * Converts free-form unit parameters between JSON tokens and text, treating a string that holds
 * JSON text as the JSON it spells.
 */
#include "learning/course/CourseUtility.h"

#include "engine/reflect/Json.h"

namespace ZestLib {

bool CourseUtility::TryParseJson(std::string_view value, engine::Json& result) {
    std::string refused;
    result = engine::ParseOutsideJson(value, "Arguments", &refused);
    if (result.is_discarded()) {
        result = nullptr;
        return false;
    }
    return true;
}

engine::Json CourseUtility::TokenFromArguments(const engine::Json& token) {
    if (token.is_string()) {
        engine::Json parsed;
        // Only one layer is unwrapped: a string holding 5 becomes the number 5, while plain words
        // fail to parse and fall through to the unchanged token.
        if (TryParseJson(token.get_ref<const std::string&>(), parsed)) return parsed;
    }
    return token;
}

std::optional<std::string> CourseUtility::ArgumentsToString(const engine::Json& token) {
    const engine::Json t = TokenFromArguments(token);
    if (t.is_null()) return std::nullopt;
    if (t.is_string()) return t.get<std::string>();
    // The replace handler writes U+FFFD for invalid UTF-8, where the default one would throw.
    return t.dump(2, ' ', false, engine::Json::error_handler_t::replace);
}

engine::Json CourseUtility::ArgumentsFromString(std::string_view value) {
    engine::Json parsed;
    if (TryParseJson(value, parsed)) return parsed;
    return engine::Json(std::string(value));
}

} // namespace ZestLib
