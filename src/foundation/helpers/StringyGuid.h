// StringyGuid: a GUID that travels as its lower-case "D" text (or none), with its JSON form.
#pragma once

#include "foundation/helpers/Errors.h"
#include "foundation/helpers/Guid.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ZestLib {

struct StringyGuid {
    /// The "D" text, or none for "no GUID". Scene data may set it directly.
    std::optional<std::string> _value;

    StringyGuid() = default;
    /// Holds the GUID's "D" text; the empty GUID gives the all-zero text, not none.
    StringyGuid(const Guid& guid) : _value(guid.ToString()) {}

    /// The held text parsed as a GUID; none, empty or unparseable text gives the empty GUID.
    Guid ToGuid() const;
    operator Guid() const { return ToGuid(); }

    /// None when the held text is none, empty, or the empty GUID's text in any case.
    std::optional<std::string> AsString() const;
    /// None or empty stores none; other text must be a GUID in a standard form (FormatError otherwise)
    /// and is stored in lower-case "D" form.
    void SetAsString(std::optional<std::string_view> text);

    /// AsString, with none written as the empty text.
    std::string ToString() const { return AsString().value_or(std::string()); }

    bool Equals(const StringyGuid& other) const { return _value == other._value; }
    bool Equals(const Guid& other) const { return ToGuid() == other; }
    std::size_t GetHashCode() const { return GuidUtility::Hash(ToGuid()); }

    /// Ordinal comparison of the held texts: the empty GUID's text differs from none.
    friend bool operator==(const StringyGuid& a, const StringyGuid& b) { return a._value == b._value; }
    friend bool operator==(const StringyGuid& a, const Guid& b) { return a.ToGuid() == b; }
};

/// JSON: a string with the "D" text, or null when empty. Reading fails (FormatError) on a value that
/// is neither text nor null, or on text that is not a GUID.
template <class BasicJson>
void to_json(BasicJson& j, const StringyGuid& g) {
    if (auto s = g.AsString())
        j = *s;
    else
        j = nullptr;
}

template <class BasicJson>
void from_json(const BasicJson& j, StringyGuid& g) {
    if (j.is_null()) {
        g = StringyGuid{};
        return;
    }
    if (!j.is_string()) throw FormatError("A GUID must be read from a JSON string or null.");
    StringyGuid read;
    read.SetAsString(j.template get_ref<const std::string&>());
    g = read;
}

} // namespace ZestLib

template <>
struct std::hash<ZestLib::StringyGuid> {
    std::size_t operator()(const ZestLib::StringyGuid& g) const noexcept { return g.GetHashCode(); }
};
