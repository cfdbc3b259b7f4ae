#include "foundation/helpers/StringyGuid.h"

#include "foundation/helpers/Unicode.h"

namespace ZestLib {

Guid StringyGuid::ToGuid() const {
    if (!_value || _value->empty()) return Guid{};
    return Guid::TryParse(*_value).value_or(Guid{});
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
    auto guid = Guid::TryParse(*text);
    if (!guid) throw FormatError("Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).");
    _value = guid->ToString();
}

} // namespace ZestLib
