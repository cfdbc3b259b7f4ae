/*
 * Implements three kinds of value that sit outside the usual leaf and composite forms. The
 * reference saves from one value but loads into and visits another, so the two ends may differ.
 * The speech value reads its fields leniently, turning odd tokens into text or null instead of
 * throwing.
 */
#include "foundation/values/SpecialValues.h"

#include "foundation/values/ValueReflect.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

Json ReferenceValue::Save() const { return source ? source->Save() : Json(); }

void ReferenceValue::Visit(const Visitor& visited) {
    if (target) target->Visit(visited);
}

void ReferenceValue::LoadInternal(const Json& token, bool addNonExisting) {
    // Going through Load rather than LoadInternal makes the target drop its own child cache too.
    if (target) target->Load(token, addNonExisting);
}

Json SpeechRecValue::Save() const {
    Json out = Json::object();
    out["$type"] = "ZestLib.SpeechRecValue";
    out["target"] = target ? Json(*target) : Json();
    out["normalizations"] = normalizations;
    return out;
}

void SpeechRecValue::LoadInternal(const Json& token, bool) {
    // A token that is not an object leaves an empty text here, while an object without "target"
    // ends with null.
    target = std::string();
    normalizations.clear();
    if (!token.is_object()) return;
    auto t = token.find("target");
    target = t == token.end() ? std::nullopt : ValueJson::ScalarText(*t);
    auto n = token.find("normalizations");
    // Items that are not scalars are kept as text, so positions survive: [1, null, [2]] gives "1",
    // "" and "[2]".
    if (n != token.end() && n->is_array())
        for (const Json& item : *n) normalizations.push_back(ValueJson::ScalarText(item).value_or(item.is_null() ? std::string() : ValueJson::Text(item)));
}

} // namespace ZestLib


ZS_REFLECT(ZestLib::ReferenceValue) {
    type.Base<ZestLib::ValueBase>().Field("source", &ZestLib::ReferenceValue::source).Field("target", &ZestLib::ReferenceValue::target);
}

ZS_REFLECT(ZestLib::SpeechRecValue) {
    using ZestLib::SpeechRecValue;
    type.Base<ZestLib::ValueBase>()
        .Field("normalizations", &SpeechRecValue::normalizations);
    ZestLib::RegisterOptionalText(type, "target", &ZestLib::SpeechRecValue::target);
}

ZS_REFLECT(ZestLib::UnknownValueType) { type.Base<ZestLib::ValueBase>(); }
