/*
 * Converts between the held text, a GUID and the reflected property. Text set through SetAsString
 * is parsed and rewritten in one form, so the textual equality treats different spellings of a
 * GUID as equal. The reflected property writes none as empty text, which its setter turns back
 * into none.
 */
#include "foundation/helpers/StringyGuid.h"

#include "foundation/helpers/Unicode.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

Guid StringyGuid::ToGuid() const {
    if (!_value || _value->empty()) return Guid{};
    // The field is public and can hold text that never went through SetAsString, so a failed parse
    // is expected here.
    return GuidUtility::TryParse(*_value).value_or(Guid{});
}

std::optional<std::string> StringyGuid::AsString() const {
    static const std::string kEmpty = Guid{}.ToString();
    if (!_value || _value->empty() || Internal::EqualsIgnoreCase(*_value, kEmpty)) return std::nullopt;
    return _value;
}

void StringyGuid::SetAsString(std::optional<std::string_view> text) {
    if (!text || text->empty()) {
        _value.reset();
        return;
    }
    // Parsing comes before the assignment, so a FormatError leaves the held text as it was.
    auto guid = GuidUtility::TryParse(*text);
    if (!guid) throw FormatError("Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).");
    _value = guid->ToString();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::StringyGuid) {
    using ZestLib::StringyGuid;
    type.Property("AsString", [](const StringyGuid& g) { return g.ToString(); },
                  [](StringyGuid& g, std::string text) { g.SetAsString(text); })
        .Equality([](const StringyGuid& a, const StringyGuid& b) { return a == b; })
        .Hash([](const StringyGuid& g) { return g.GetHashCode(); })
        .Text([](const StringyGuid& g) { return g.ToString(); })
        .JsonCodec([](const StringyGuid& g) { return engine::Json(g); },
                   [](const engine::Json& j) { return j.get<StringyGuid>(); });
}
