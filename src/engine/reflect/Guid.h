// Guid: a 128-bit identifier; reads the standard text forms, writes the lower-case hyphenated form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Guid {
    std::array<std::uint8_t, 16> bytes{};

    bool IsEmpty() const { return *this == Guid{}; }
    /// 32 lower-case hex digits in groups 8-4-4-4-12.
    std::string ToString() const;
    /// Accepts 32 digits, the hyphenated form, and that form in braces or parentheses; any letter case.
    static std::optional<Guid> Parse(std::string_view text);
    /// A random version-4 identifier.
    static Guid NewGuid();
    bool operator==(const Guid&) const = default;
};

} // namespace engine
