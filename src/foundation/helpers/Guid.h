// GUID helpers: parsing of every standard text form (trimmed, any case), new random GUIDs, a stable hash.
#pragma once

#include "engine/reflect/Guid.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace ZestLib {

using Guid = engine::Guid;

struct GuidUtility {
    /// A new version-4 GUID from the system's cryptographic random source.
    static Guid NewGuid();
    /// Accepts, in any letter case and with surrounding blanks trimmed: 32 digits ("N"),
    /// 8-4-4-4-12 with hyphens ("D"), "D" in braces ("B") or parentheses ("P"), and the
    /// hexadecimal-structure form {0x…,0x…,0x…,{0x…,…}} ("X").
    static std::optional<Guid> TryParse(std::string_view text);
    /// Stable across runs and machines.
    static std::size_t Hash(const Guid& guid);
};

} // namespace ZestLib
