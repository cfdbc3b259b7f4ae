/*
 * Turns dotted version texts into lists of numbers and orders such lists, so that 1.10 ranks above
 * 1.9.
 */
#include "shell/updates/VersionNumbers.h"

#include <charconv>

namespace VersionNumbers {

std::optional<std::vector<std::int64_t>> Parse(std::string_view text) {
    std::vector<std::int64_t> numbers;
    while (true) {
        const auto dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        // An empty part rejects "", "1..2" and "1.2.". The limit of nine digits means from_chars
        // below cannot overflow, and its result needs no check.
        if (part.empty() || part.size() > 9) return std::nullopt;
        for (char c : part)
            if (c < '0' || c > '9') return std::nullopt;
        std::int64_t n = 0;
        std::from_chars(part.data(), part.data() + part.size(), n);
        numbers.push_back(n);
        if (dot == std::string_view::npos) return numbers;
        text.remove_prefix(dot + 1);
    }
}

int Compare(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::int64_t x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace VersionNumbers
