// WireText: invariant upper-casing and case-insensitive equality for codes, names and concepts.
#pragma once

#include <string>
#include <string_view>

namespace ZestLib {

/// Culture-free: the same result on every device, whatever its language settings.
struct WireText {
    /// Every code point through its simple (one-to-one) upper-case mapping; invalid bytes read as U+FFFD.
    static std::string ToUpperInvariant(std::string_view text);
    /// Simple case folding, for keys compared without regard to letter case.
    static std::string CaseFold(std::string_view text);
    /// Equal under simple case folding. ASCII texts are compared without decoding.
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

} // namespace ZestLib
