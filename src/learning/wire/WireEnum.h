// WireEnum: enumerations in JSON, as numbers by default or as member names for the few that travel by name.
#pragma once

#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "learning/wire/WireText.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace ZestLib {

/// T is registered with its ZS_REFLECT block (type.Enum("Name", T::Name) per member).
template <class T>
    requires std::is_enum_v<T>
struct WireEnum {
    /// The default form: the member's number.
    static engine::Json ToNumber(T value) { return static_cast<std::int64_t>(value); }
    /// The member's name ("COM"); a value without a member is written as its number.
    static engine::Json ToName(T value) {
        const auto n = static_cast<std::int64_t>(value);
        for (const auto& e : engine::reflect::TypeOf<T>()->EnumEntries())
            if (e.value == n) return e.name;
        return n;
    }
    /// Either form: an integer in T's range, or a member name, exact first, then ignoring case.
    /// Nullopt for anything else.
    static std::optional<T> Read(const engine::Json& json) {
        using U = std::underlying_type_t<T>;
        if (json.is_number_integer()) {
            if (json.is_number_unsigned()) {
                const auto u = json.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<U>::max())) return std::nullopt;
                return static_cast<T>(static_cast<U>(u));
            }
            const auto n = json.get<std::int64_t>();
            if (n < static_cast<std::int64_t>(std::numeric_limits<U>::min()) ||
                (n > 0 && static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(std::numeric_limits<U>::max())))
                return std::nullopt;
            return static_cast<T>(static_cast<U>(n));
        }
        if (!json.is_string()) return std::nullopt;
        const auto& text = json.get_ref<const std::string&>();
        const auto& entries = engine::reflect::TypeOf<T>()->EnumEntries();
        for (const auto& e : entries)
            if (e.name == text) return static_cast<T>(static_cast<U>(e.value));
        for (const auto& e : entries)
            if (WireText::EqualsIgnoreCase(e.name, text)) return static_cast<T>(static_cast<U>(e.value));
        return std::nullopt;
    }
};

} // namespace ZestLib
