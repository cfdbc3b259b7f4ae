// Enum<T>: member names, defined values and forgiving parsing of an enumeration, from a small table
// declared beside it.
//
// Beside an enumeration E, in its namespace, declare:
//   constexpr auto EnumMembers(E) { return std::to_array<ZestLib::EnumMember<E>>({{"A", E::A}, ...}); }
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ZestLib {

template <class T>
struct EnumMember {
    std::string_view name;
    T value;
};

template <class T>
concept HasEnumMembers = std::is_enum_v<T> && requires { EnumMembers(T{}); };

template <HasEnumMembers T>
struct Enum {
    using Underlying = std::underlying_type_t<T>;

    static constexpr auto Members() { return EnumMembers(T{}); }

    /// Whether T has a member of exactly that name (letter case counts).
    static bool IsDefined(std::string_view name) {
        for (const auto& m : Members())
            if (m.name == name) return true;
        return false;
    }
    static bool IsDefined(T value) {
        for (const auto& m : Members())
            if (m.value == value) return true;
        return false;
    }
    /// All members, in ascending order of their numbers compared as unsigned.
    static std::vector<T> GetValues() {
        std::vector<T> out;
        for (const auto& m : Members()) out.push_back(m.value);
        std::stable_sort(out.begin(), out.end(), [](T a, T b) { return Unsigned(a) < Unsigned(b); });
        return out;
    }
    /// The member named exactly `value`, or the number it spells; anything else gives T's zero value.
    static T Parse(std::string_view value) {
        for (const auto& m : Members())
            if (m.name == value) return m.value;
        std::string_view digits = value;
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        Underlying n{};
        const auto* end = digits.data() + digits.size();
        auto [ptr, ec] = std::from_chars(digits.data(), end, n);
        if (digits.empty() || ec != std::errc{} || ptr != end) return T{};
        return static_cast<T>(n);
    }
    static std::string_view GetName(T value) {
        for (const auto& m : Members())
            if (m.value == value) return m.name;
        return {};
    }

private:
    static auto Unsigned(T v) { return static_cast<std::make_unsigned_t<Underlying>>(static_cast<Underlying>(v)); }
};

} // namespace ZestLib
