// Enum<T>: member names, defined values and forgiving parsing of an enumeration registered with its
// ZS_REFLECT block (type.Enum("Name", T::Name) per member).
#pragma once

#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ZestLib {

template <class T>
    requires std::is_enum_v<T>
struct Enum {
    /// Whether T has a member of exactly that name (letter case counts).
    static bool IsDefined(std::string_view name) {
        for (const auto& e : Entries())
            if (e.name == name) return true;
        return false;
    }
    static bool IsDefined(T value) {
        for (const auto& e : Entries())
            if (e.value == static_cast<std::int64_t>(value)) return true;
        return false;
    }
    /// All members, in ascending order of their numbers compared as unsigned.
    static std::vector<T> GetValues() {
        std::vector<T> out;
        for (const auto& e : Entries()) out.push_back(static_cast<T>(e.value));
        std::stable_sort(out.begin(), out.end(), [](T a, T b) { return Unsigned(a) < Unsigned(b); });
        return out;
    }
    /// The member named exactly `value`, or the number it spells; anything else gives T's zero value.
    static T Parse(std::string_view value) {
        const auto n = engine::reflect::TypeOf<T>()->ParseEnum(value);
        using U = std::underlying_type_t<T>;
        if (!n || *n < static_cast<std::int64_t>(std::numeric_limits<U>::min()) ||
            (std::is_signed_v<U> && *n > static_cast<std::int64_t>(std::numeric_limits<U>::max())))
            return T{};
        return static_cast<T>(static_cast<U>(*n));
    }

private:
    static const std::vector<engine::reflect::EnumEntry>& Entries() { return engine::reflect::TypeOf<T>()->EnumEntries(); }
    static auto Unsigned(T v) {
        using U = std::underlying_type_t<T>;
        return static_cast<std::make_unsigned_t<U>>(static_cast<U>(v));
    }
};

} // namespace ZestLib
