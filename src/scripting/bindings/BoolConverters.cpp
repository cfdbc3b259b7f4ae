// The boolean converters and the truthiness rule.
#include "scripting/bindings/BoolConverters.h"

#include "engine/reflect/Errors.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"

namespace ZestLib {

using engine::reflect::TypeOf;
using engine::reflect::ValueKind;

namespace {

// The converters that choose between two values accept a real boolean only. An Int32 of 1 or a
// none value raises a conversion error naming the converter, instead of falling back on the truth
// rule.
bool RequireBool(const Value& input, std::string_view converter) {
    if (input.Kind() != ValueKind::Bool)
        throw engine::reflect::ConversionError(std::string(converter) + " takes a boolean, not " +
                                               std::string(engine::reflect::KindName(input.Kind())));
    return input.AsBool();
}

} // namespace

// The one truth rule, static so that ConvertNot can use it without an instance. Absent, zero and
// empty count as false.
bool ConvertIsTruey::IsTruey(const Value& input) {
    switch (input.Kind()) {
    case ValueKind::None: return false;
    case ValueKind::Bool: return input.AsBool();
    // Text is judged by length and never parsed, so "false" and "0" are both true.
    case ValueKind::String: return !input.AsString().empty();
    case ValueKind::List: return !input.AsList().items.empty();
    case ValueKind::Dictionary: return !input.AsDictionary().entries.empty();
    // Negative zero compares equal to zero and is false, while NaN differs from zero and is true.
    case ValueKind::Float: return input.AsFloat() != 0.0f;
    case ValueKind::Int32: return input.AsInt32() != 0;
    case ValueKind::Json: {
        const engine::Json& j = input.AsJson();
        if (j.is_null()) return false;
        if (j.is_boolean()) return j.get<bool>();
        if (j.is_string()) return !j.get_ref<const std::string&>().empty();
        // Integers are tested before the general number check, which would accept them too, so
        // they are compared without a trip through double.
        if (j.is_number_integer()) return j.get<long long>() != 0;
        if (j.is_number()) return j.get<double>() != 0.0;
        // Arrays and objects get here and are judged by size alone: [] and {} are false, [0] is
        // true.
        return !j.empty();
    }
    // Kinds not listed above count as true without a look at their content.
    default: return true;
    }
}

Value ConvertIsTruey::ConvertToTarget(const Value& input) {
    // The answer is also kept in the reflected field, so it can be read after the conversion.
    result = IsTruey(input);
    return result;
}
const engine::reflect::Type* ConvertIsTruey::TargetHintType() const { return TypeOf<bool>(); }
// Tells the caller whether the typed form can take a field of this type; null means it can't. The
// list must match the branches of ConvertFieldToTarget, whose last branch assumes a string without
// checking.
const engine::reflect::Type* ConvertIsTruey::FieldTargetType(const engine::reflect::Type* from) const {
    const bool typed = from == TypeOf<bool>() || from == TypeOf<std::int32_t>() || from == TypeOf<float>() || from == TypeOf<std::string>();
    return typed ? TypeOf<bool>() : nullptr;
}
// Gives the same answers as IsTruey without building a Value: an int32 of -3 writes true, an empty
// string writes false. The caller must pass a type that FieldTargetType accepted and a bool as the
// destination. A type added there needs its own branch here, before the string one.
void ConvertIsTruey::ConvertFieldToTarget(const void* from, const engine::reflect::Type* fromType, void* to) {
    if (fromType == TypeOf<bool>()) result = *static_cast<const bool*>(from);
    else if (fromType == TypeOf<std::int32_t>()) result = *static_cast<const std::int32_t*>(from) != 0;
    else if (fromType == TypeOf<float>()) result = *static_cast<const float*>(from) != 0.0f;
    else result = !static_cast<const std::string*>(from)->empty();
    *static_cast<bool*>(to) = result;
}

Value ConvertNot::ConvertToTarget(const Value& input) {
    // Anything but a boolean goes through the truth rule first, so none is false there and comes
    // out as true.
    result = input.Kind() == ValueKind::Bool ? !input.AsBool() : !ConvertIsTruey::IsTruey(input);
    return result;
}
const engine::reflect::Type* ConvertNot::TargetHintType() const { return TypeOf<bool>(); }

Value ConvertBoolToColor::ConvertToTarget(const Value& input) {
    return RequireBool(input, "ConvertBoolToColor") ? colorIfTrue : colorIfFalse;
}
const engine::reflect::Type* ConvertBoolToColor::TargetHintType() const { return TypeOf<engine::Color>(); }

Value ConvertBoolToInt::ConvertToTarget(const Value& input) {
    return RequireBool(input, "ConvertBoolToInt") ? valueIfTrue : valueIfFalse;
}
const engine::reflect::Type* ConvertBoolToInt::TargetHintType() const { return TypeOf<int>(); }

Value ConvertBoolToReference::ConvertToTarget(const Value& input) {
    // Only the chosen handle is resolved, and at the time of conversion, so the result follows the
    // object's current state.
    return Value::FromObject(RequireBool(input, "ConvertBoolToReference") ? referenceIfTrue.Get() : referenceIfFalse.Get());
}
// The hint is the common base type, because the two references may name objects of different
// classes.
const engine::reflect::Type* ConvertBoolToReference::TargetHintType() const { return TypeOf<engine::Object>(); }

Value ConvertBoolToString::ConvertToTarget(const Value& input) {
    return RequireBool(input, "ConvertBoolToString") ? stringIfTrue : stringIfFalse;
}
const engine::reflect::Type* ConvertBoolToString::TargetHintType() const { return TypeOf<std::string>(); }

} // namespace ZestLib

ZS_REFLECT(ZestLib::ConvertIsTruey) { type.Base<engine::Behaviour>().Field("result", &ZestLib::ConvertIsTruey::result); }
ZS_REFLECT(ZestLib::ConvertNot) { type.Base<engine::Behaviour>().Field("result", &ZestLib::ConvertNot::result); }
// The strings are the names reflection finds the fields by, so renaming a C++ member alone leaves
// them as they were.
ZS_REFLECT(ZestLib::ConvertBoolToColor) {
    using C = ZestLib::ConvertBoolToColor;
    type.Base<engine::Behaviour>().Field("colorIfTrue", &C::colorIfTrue).Field("colorIfFalse", &C::colorIfFalse);
}
ZS_REFLECT(ZestLib::ConvertBoolToInt) {
    using C = ZestLib::ConvertBoolToInt;
    type.Base<engine::Behaviour>().Field("valueIfTrue", &C::valueIfTrue).Field("valueIfFalse", &C::valueIfFalse);
}
ZS_REFLECT(ZestLib::ConvertBoolToReference) {
    using C = ZestLib::ConvertBoolToReference;
    type.Base<engine::Behaviour>().Field("referenceIfTrue", &C::referenceIfTrue).Field("referenceIfFalse", &C::referenceIfFalse);
}
ZS_REFLECT(ZestLib::ConvertBoolToString) {
    using C = ZestLib::ConvertBoolToString;
    type.Base<engine::Behaviour>().Field("stringIfTrue", &C::stringIfTrue).Field("stringIfFalse", &C::stringIfFalse);
}
