// WireFields: readers and writers for the optional, text and date-time members of records, over WireJson.
#pragma once

#include "engine/reflect/Json.h"
#include "learning/wire/WireJson.h"
#include "learning/wire/WireTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace ZestLib {

/// Readers leave the field as it is when the member is absent or null and throw WireFormatError on a
/// value of the wrong kind, as WireJson does.
struct WireFields {
    template <class T>
    static void ReadOptional(const engine::Json& object, std::string_view name, std::optional<T>& out) {
        if (!WireJson::ValueOf(object, name)) return;
        T value{};
        WireJson::Read(object, name, value);
        out = std::move(value);
    }
    static void ReadText(const engine::Json& object, std::string_view name, std::string& out);
    /// ISO 8601 text (see WireTime::ParseUtc).
    static void ReadTime(const engine::Json& object, std::string_view name, UtcTime& out);

    /// Null when absent.
    static engine::Json GuidOrNull(const std::optional<Guid>& guid) {
        return guid ? engine::Json(guid->ToString()) : engine::Json(nullptr);
    }
    /// Null when empty.
    static engine::Json TextOrNull(const std::string& text) { return text.empty() ? engine::Json(nullptr) : engine::Json(text); }
};

} // namespace ZestLib
