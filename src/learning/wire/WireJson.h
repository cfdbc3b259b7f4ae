// WireJson: reading members of server replies and content by name, forgiving of letter case, with typed readers.
#pragma once

#include "engine/reflect/Json.h"
#include "foundation/helpers/Guid.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ZestLib {

/// A member whose value is of the wrong kind for its field.
struct WireFormatError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

/// The typed readers leave the field as it is when the member is absent or JSON null, and throw
/// WireFormatError when it holds a value of another kind. Readers taking a non-const object move the
/// member's value out of it.
struct WireJson {
    /// The member named exactly `name`; else the first member whose name equals it ignoring case
    /// (simple case folding); else null. Null too when `object` is not an object. A member holding
    /// JSON null is returned as it is.
    static const engine::Json* FindMember(const engine::Json& object, std::string_view name);
    static engine::Json* FindMember(engine::Json& object, std::string_view name);

    /// As FindMember, but a member holding JSON null reads as absent.
    static const engine::Json* ValueOf(const engine::Json& object, std::string_view name) {
        const engine::Json* m = FindMember(object, name);
        return m && !m->is_null() ? m : nullptr;
    }
    static engine::Json* ValueOf(engine::Json& object, std::string_view name) {
        engine::Json* m = FindMember(object, name);
        return m && !m->is_null() ? m : nullptr;
    }

    /// A JSON string.
    static void Read(const engine::Json& object, std::string_view name, std::optional<std::string>& out);
    static void Read(engine::Json& object, std::string_view name, std::optional<std::string>& out);
    /// A whole number in the 32-bit range (a real number with no fraction counts).
    static void Read(const engine::Json& object, std::string_view name, int& out);
    /// Any number, narrowed to float.
    static void Read(const engine::Json& object, std::string_view name, float& out);
    static void Read(const engine::Json& object, std::string_view name, std::optional<float>& out);
    static void Read(const engine::Json& object, std::string_view name, bool& out);
    /// GUID text in any standard form.
    static void Read(const engine::Json& object, std::string_view name, Guid& out);
    /// Any JSON value, null included (an absent member leaves `out` as it is).
    static void Read(const engine::Json& object, std::string_view name, engine::Json& out);
    static void Read(engine::Json& object, std::string_view name, engine::Json& out);

    /// "'name' holds a number where text is expected" as the exception.
    [[noreturn]] static void ThrowWrongKind(std::string_view name, const engine::Json& value, std::string_view expected);
};

} // namespace ZestLib
