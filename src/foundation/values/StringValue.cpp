/*
 * Stores one optional text, keeping null apart from the empty string in both directions of the
 * JSON form.
 */
#include "foundation/values/StringValue.h"

#include "foundation/values/ValueReflect.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

void StringValue::SetPhrase(std::vector<std::string> words) {
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The space goes before each word but the first, so "a", "b" gives "a b" with none
        // trailing; an empty list gives an empty text, not null.
        if (i) joined += ' ';
        joined += words[i];
    }
    value = std::move(joined);
}

Json StringValue::Save() const { return value ? Json(*value) : Json(); }

void StringValue::LoadInternal(const Json& token, bool) { value = ValueJson::ScalarText(token); }

} // namespace ZestLib

ZS_REFLECT(ZestLib::StringValue) {
    using ZestLib::StringValue;
    type.Base<ZestLib::ValueBase>()
        .Method("SetValue", &StringValue::SetValue)
        .Method("SetPhrase", &StringValue::SetPhrase);
    ZestLib::RegisterOptionalText(type, "value", &ZestLib::StringValue::value);
}
