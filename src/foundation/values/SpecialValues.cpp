#include "foundation/values/SpecialValues.h"

#include "engine/reflect/Reflect.h"

namespace ZestLib {

Json ReferenceValue::Save() const { return source ? source->Save() : Json(); }

void ReferenceValue::Visit(const Visitor& visited) {
    if (target) target->Visit(visited);
}

void ReferenceValue::LoadInternal(const Json& token, bool addNonExisting) {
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
    target = std::string();
    normalizations.clear();
    if (!token.is_object()) return;
    auto t = token.find("target");
    target = t == token.end() ? std::nullopt : ValueJson::ScalarText(*t);
    auto n = token.find("normalizations");
    if (n != token.end() && n->is_array())
        for (const Json& item : *n) normalizations.push_back(ValueJson::ScalarText(item).value_or(item.is_null() ? std::string() : ValueJson::Text(item)));
}

} // namespace ZestLib

namespace {
using engine::reflect::Value;
}

ZS_REFLECT(ZestLib::ReferenceValue) {
    type.Base<ZestLib::ValueBase>().Field("source", &ZestLib::ReferenceValue::source).Field("target", &ZestLib::ReferenceValue::target);
}

ZS_REFLECT(ZestLib::SpeechRecValue) {
    using ZestLib::SpeechRecValue;
    type.Base<ZestLib::ValueBase>()
        .SerializedProperty(
            "target", [](SpeechRecValue& s) { return s.target ? Value(*s.target) : Value(); },
            [](SpeechRecValue& s, Value v) {
                if (v.IsNone())
                    s.target.reset();
                else
                    s.target = v.AsString();
            })
        .Field("normalizations", &SpeechRecValue::normalizations);
}

ZS_REFLECT(ZestLib::UnknownValueType) { type.Base<ZestLib::ValueBase>(); }
