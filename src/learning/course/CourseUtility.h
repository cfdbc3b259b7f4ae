// CourseUtility: the free-form unit parameters (Arguments) as tokens and texts, and deep copies of records.
#pragma once

#include "engine/reflect/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace ZestLib {

struct CourseUtility {
    /// Parses any JSON value; false (with `result` null) when the text is not JSON. Never throws.
    static bool TryParseJson(std::string_view value, engine::Json& result);
    /// A JSON string whose text is itself JSON gives the parsed token; any other token is returned as it is.
    static engine::Json TokenFromArguments(const engine::Json& token);
    /// After TokenFromArguments: null gives none, a JSON string its text, anything else its JSON text
    /// indented by two spaces.
    static std::optional<std::string> ArgumentsToString(const engine::Json& token);
    /// The parsed token when the text is JSON, else a JSON string holding the text.
    static engine::Json ArgumentsFromString(std::string_view value);

    /// A deep copy made through the record's JSON form.
    template <class T>
    static T Clone(const T& source) {
        const engine::Json json = source;
        return json.get<T>();
    }
};

} // namespace ZestLib
