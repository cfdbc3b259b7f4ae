// Version texts of dot-separated decimal numbers ("1.2.3"), read and compared number by number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace VersionNumbers {

/// The numbers of a text such as "1.2.3" (one or more parts, digits only); nullopt for anything else.
std::optional<std::vector<std::int64_t>> Parse(std::string_view text);
/// Negative, zero or positive as a is older than, the same as or newer than b; a missing part counts as 0.
int Compare(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b);

} // namespace VersionNumbers
