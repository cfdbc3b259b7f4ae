/*
 * Reads text and date-time members into record fields, assigning a field only once its value has
 * been read successfully.
 */
#include "learning/wire/WireFields.h"

namespace ZestLib {

void WireFields::ReadText(const engine::Json& object, std::string_view name, std::string& out) {
    // The optional tells an absent member, which leaves out alone, from empty text, which
    // overwrites it.
    std::optional<std::string> text;
    WireJson::Read(object, name, text);
    if (text) out = std::move(*text);
}

void WireFields::ReadTime(const engine::Json& object, std::string_view name, UtcTime& out) {
    const engine::Json* v = WireJson::ValueOf(object, name);
    if (!v) return;
    if (!v->is_string()) WireJson::ThrowWrongKind(name, *v, "a date and time");
    const auto time = WireTime::ParseUtc(v->get_ref<const std::string&>());
    // The message names the member but does not quote its text.
    if (!time) throw WireFormatError("'" + std::string(name) + "' is not an ISO 8601 date and time");
    out = *time;
}

} // namespace ZestLib
