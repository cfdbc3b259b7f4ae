// JSON token trees, their deep equality and the invariant number texts shared by values and conversion.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Keeps key order and the integer/real distinction.
using Json = nlohmann::ordered_json;

/// Deep equality: object keys in any order, 2 and 2.0 differ, arrays in order.
bool JsonEquals(const Json& a, const Json& b);

/// Shortest text that reads back to the same number, invariant: "2", "2.5", "1E+20", "1E-05", "NaN".
/// `single` formats the float nearest to the number.
std::string FormatNumber(double value, bool single = false);

/// Whole-text parses, invariant, no surrounding spaces accepted except as noted; nullopt on failure.
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInteger(std::string_view text);

} // namespace engine
