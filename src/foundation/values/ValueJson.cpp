/*
 * Turns JSON tokens into the text and numbers that the value kinds work with, and finds a token
 * inside a tree by path. The conversions return copies, whereas SelectToken returns a pointer into
 * the caller's tree, which holds only while that tree is alive and unchanged. A path that does not
 * match gives null instead of an error.
 */
#include "foundation/values/ValueJson.h"

#include "engine/reflect/Errors.h"

#include <charconv>
#include <cmath>

namespace ZestLib {

Json ValueJson::FromSingle(float value) {
    if (!std::isfinite(value)) return engine::NumberJson(value);
    char buf[32];
    // The shortest text that identifies the float is read back as a double. So 0.1f is stored as
    // 0.1, where a direct widening would show 0.10000000149011612.
    const auto written = std::to_chars(buf, buf + sizeof buf, value);
    double nearest = 0;
    std::from_chars(buf, written.ptr, nearest);
    return Json(nearest);
}

std::optional<std::string> ValueJson::ScalarText(const Json& token) {
    switch (token.type()) {
    case Json::value_t::string:
        return token.get_ref<const std::string&>();
    case Json::value_t::boolean:
        return token.get<bool>() ? "True" : "False";
    case Json::value_t::number_integer:
        return std::to_string(token.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return std::to_string(token.get<std::uint64_t>());
    case Json::value_t::number_float:
        return engine::FormatNumber(token.get<double>());
    default:
        // Null, arrays and objects have no scalar text, and returning no value lets callers tell
        // them from an empty string.
        return std::nullopt;
    }
}

std::string ValueJson::Text(const Json& token) {
    // Invalid UTF-8 is replaced rather than thrown on, so building a message cannot fail over bad
    // bytes in the token.
    return token.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

/// One step of a path: a property name or an array position.
bool Step(const Json*& at, std::string_view name) {
    if (!at->is_object()) return false;
    auto it = at->find(std::string(name));
    if (it == at->end()) return false;
    at = &*it;
    return true;
}

bool Step(const Json*& at, std::size_t index) {
    // The bound is tested first because operator[] on a const array does not check it.
    if (!at->is_array() || index >= at->size()) return false;
    at = &(*at)[index];
    return true;
}

} // namespace

const Json* ValueJson::SelectToken(const Json& token, std::string_view path) {
    // The walk keeps one pointer that each step moves deeper. For "$.items[1].id" it goes from the
    // root to "items", then to its second element, then to "id". An empty path or "$" alone
    // returns the root.
    const Json* at = &token;
    std::size_t i = 0;
    if (!path.empty() && path[0] == '$') i = 1;
    bool expectName = i == 0; // a name may open the path; after "$" a dot or bracket comes first
    while (i < path.size()) {
        const char c = path[i];
        if (c == '.') {
            ++i;
            expectName = true;
            // A dot must be followed by something, so "a." finds nothing.
            if (i >= path.size()) return nullptr;
            continue;
        }
        if (c == '[') {
            const auto close = path.find(']', i);
            if (close == std::string_view::npos) return nullptr;
            std::string_view inside = path.substr(i + 1, close - i - 1);
            // Quotes allow names that the plain form would split, such as ['a.b'], and make ['0']
            // a property name instead of a position.
            if (inside.size() >= 2 && (inside.front() == '\'' || inside.front() == '"') && inside.back() == inside.front()) {
                if (!Step(at, inside.substr(1, inside.size() - 2))) return nullptr;
            } else {
                std::size_t index = 0;
                auto [p, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
                // The whole text between the brackets must be digits: [], [1x] and [-1] all find
                // nothing.
                if (inside.empty() || ec != std::errc() || p != inside.data() + inside.size()) return nullptr;
                if (!Step(at, index)) return nullptr;
            }
            i = close + 1;
            expectName = false;
            continue;
        }
        // A name is accepted only at the start or after a dot, which turns down "$a" and "a[0]b".
        if (!expectName) return nullptr;
        std::size_t end = i;
        while (end < path.size() && path[end] != '.' && path[end] != '[') ++end;
        if (!Step(at, path.substr(i, end - i))) return nullptr;
        i = end;
        expectName = false;
    }
    return at;
}

void ValueJson::ThrowConversion(const Json& token, std::string_view target) {
    std::string kind;
    switch (token.type()) {
    case Json::value_t::null: kind = "Null"; break;
    case Json::value_t::string: kind = "String"; break;
    case Json::value_t::boolean: kind = "Boolean"; break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: kind = "Integer"; break;
    case Json::value_t::number_float: kind = "Float"; break;
    case Json::value_t::array: kind = "Array"; break;
    // Types without a case of their own, objects among them, are reported as "Object", so kind is
    // never empty.
    default: kind = "Object"; break;
    }
    throw engine::reflect::ConversionError("Can not convert " + kind + " " + Text(token) + " to " + std::string(target) + ".");
}

} // namespace ZestLib
