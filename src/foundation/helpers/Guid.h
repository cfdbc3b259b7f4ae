// A 128-bit GUID: parsing of the standard text forms, the lower-case "D" text, new random GUIDs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ZestLib {

class Guid {
public:
    constexpr Guid() = default;
    explicit constexpr Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    /// A new version-4 GUID from the system's cryptographic random source.
    static Guid NewGuid();
    static constexpr Guid Empty() { return {}; }

    /// Accepts, in any letter case and with surrounding blanks trimmed: 32 digits ("N"),
    /// 8-4-4-4-12 with hyphens ("D"), "D" in braces ("B") or parentheses ("P"), and the
    /// hexadecimal-structure form {0x…,0x…,0x…,{0x…,…}} ("X").
    static std::optional<Guid> TryParse(std::string_view text);

    /// The "D" form in lower case: 36 characters.
    std::string ToString() const;
    bool IsEmpty() const { return *this == Guid{}; }

    const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }
    std::size_t Hash() const;
    constexpr bool operator==(const Guid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

} // namespace ZestLib

template <>
struct std::hash<ZestLib::Guid> {
    std::size_t operator()(const ZestLib::Guid& g) const noexcept { return g.Hash(); }
};
