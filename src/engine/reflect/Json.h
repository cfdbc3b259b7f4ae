// JSON token trees, their deep equality and the invariant number texts shared by values and conversion.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Keeps key order and the integer/real distinction.
using Json = nlohmann::ordered_json;

/// Deepest nesting of arrays and objects accepted from any outside text (files, records, replies).
/// Within it every walk of a tree may recurse; past it the text is refused before it becomes a tree.
inline constexpr std::size_t kJsonDepthLimit = 256;

/// The offset of the bracket that first nests past `limit` (brackets inside strings do not count), or
/// nullopt. One pass, no recursion; says nothing of whether the text is otherwise valid.
std::optional<std::size_t> JsonTooDeepAt(std::string_view text, std::size_t limit = kJsonDepthLimit);

/// At most `max` characters of `text` for a message, ending in "..." when cut.
std::string Excerpt(std::string_view text, std::size_t max = 200);

namespace detail {
std::string DepthMessage(std::string_view source, std::size_t offset);
std::string SyntaxMessage(std::string_view source, const std::exception& error);
void LogRefusal(const std::string& message);
} // namespace detail

/// Outside text to a tree. Bad text or nesting past the limit gives a discarded tree, and the reason,
/// naming `source` (a file or address), goes to `error` when given, else to the log.
template <class J = Json>
J ParseOutsideJson(std::string_view text, std::string_view source, std::string* error = nullptr) {
    std::string message;
    if (const auto at = JsonTooDeepAt(text)) {
        message = detail::DepthMessage(source, *at);
    } else {
        try {
            return J::parse(text);
        } catch (const typename J::exception& e) {
            message = detail::SyntaxMessage(source, e);
        }
    }
    if (error)
        *error = std::move(message);
    else
        detail::LogRefusal(message);
    return J(J::value_t::discarded);
}

/// As ParseOutsideJson, but the refusal is thrown as the tree type's parse_error.
template <class J = Json>
J ParseOutsideJsonOrThrow(std::string_view text, std::string_view source) {
    if (const auto at = JsonTooDeepAt(text)) throw J::parse_error::create(101, *at, detail::DepthMessage(source, *at), nullptr);
    return J::parse(text);
}

/// Deep equality: object keys in any order, 2 and 2.0 differ, arrays in order.
bool JsonEquals(const Json& a, const Json& b);

/// Shortest text that reads back to the same number, invariant: "2", "2.5", "1E+20", "1E-05", "NaN".
/// `single` formats the float nearest to the number.
std::string FormatNumber(double value, bool single = false);

/// A number as a JSON token; NaN and the infinities, which JSON has no number for, as the texts
/// "NaN", "Infinity" and "-Infinity" that ParseDouble reads back.
Json NumberJson(double value);

/// Whole-text parses, invariant, no surrounding spaces accepted except as noted; nullopt on failure.
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);

} // namespace engine
