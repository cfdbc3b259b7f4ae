// The converter components and the truthiness rule.
#include "scripting/bindings/Converters.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"
#include "engine/core/Debug.h"
#include "foundation/helpers/TypeUtility.h"
#include "foundation/helpers/Unicode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZestLib {

using engine::reflect::ArgumentError;
using engine::reflect::NotImplementedError;
using engine::reflect::TypeOf;
using engine::reflect::ValueKind;
using namespace Internal;

namespace {

/// Whole numbers in float arithmetic, halves to even, as the general conversion rounds.
float RoundHalfEven(float x) { return std::nearbyint(x); }

/// A float result going to an integer must fit, else it is an argument error (never a wild cast).
std::int32_t ToInt32(double x) {
    const double r = std::nearbyint(x);
    if (!std::isfinite(r) || r < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        r > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        throw ArgumentError("The value " + engine::FormatNumber(x) + " does not fit an integer.");
    return static_cast<std::int32_t>(r);
}

/// Integer deltas wrap the way two's-complement arithmetic does, without signed overflow.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

bool RequireBool(const Value& input, std::string_view converter) {
    if (input.Kind() != ValueKind::Bool)
        throw engine::reflect::ConversionError(std::string(converter) + " takes a boolean, not " +
                                               std::string(engine::reflect::KindName(input.Kind())));
    return input.AsBool();
}

const std::string& RequireText(const Value& input, std::string_view converter) {
    if (input.Kind() != ValueKind::String)
        throw engine::reflect::ConversionError(std::string(converter) + " takes a text, not " +
                                               std::string(engine::reflect::KindName(input.Kind())));
    return input.AsString();
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

Value IBindingConverter::ConvertToSource(const Value&) {
    throw NotImplementedError("This converter only converts towards the target.");
}

bool ConvertIsTruey::IsTruey(const Value& input) {
    switch (input.Kind()) {
    case ValueKind::None: return false;
    case ValueKind::Bool: return input.AsBool();
    case ValueKind::String: return !input.AsString().empty();
    case ValueKind::List: return !input.AsList().items.empty();
    case ValueKind::Dictionary: return !input.AsDictionary().entries.empty();
    case ValueKind::Float: return input.AsFloat() != 0.0f;
    case ValueKind::Int32: return input.AsInt32() != 0;
    case ValueKind::Json: {
        const engine::Json& j = input.AsJson();
        if (j.is_null()) return false;
        if (j.is_boolean()) return j.get<bool>();
        if (j.is_string()) return !j.get_ref<const std::string&>().empty();
        if (j.is_number_integer()) return j.get<long long>() != 0;
        if (j.is_number()) return j.get<double>() != 0.0;
        return !j.empty();
    }
    default: return true;
    }
}

Value ConvertIsTruey::ConvertToTarget(const Value& input) {
    result = IsTruey(input);
    return result;
}
const engine::reflect::Type* ConvertIsTruey::TargetHintType() const { return TypeOf<bool>(); }

Value ConvertNot::ConvertToTarget(const Value& input) {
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
    return Value::FromObject(RequireBool(input, "ConvertBoolToReference") ? referenceIfTrue.Get() : referenceIfFalse.Get());
}
const engine::reflect::Type* ConvertBoolToReference::TargetHintType() const { return TypeOf<engine::Object>(); }

Value ConvertBoolToString::ConvertToTarget(const Value& input) {
    return RequireBool(input, "ConvertBoolToString") ? stringIfTrue : stringIfFalse;
}
const engine::reflect::Type* ConvertBoolToString::TargetHintType() const { return TypeOf<std::string>(); }

Value ConvertFloatDelta::ConvertToTarget(const Value& input) {
    if (input.Kind() != ValueKind::Float) return false;
    return input.AsFloat() + delta;
}
const engine::reflect::Type* ConvertFloatDelta::TargetHintType() const { return TypeOf<float>(); }

Value ConvertIntDelta::ConvertToTarget(const Value& input) {
    if (input.Kind() != ValueKind::Int32) return false;
    return WrappingAdd(input.AsInt32(), delta);
}
const engine::reflect::Type* ConvertIntDelta::TargetHintType() const { return TypeOf<int>(); }

float ConvertFloatRange::Convert(float input, float inMin, float inMax, float outMin, float outMax, bool clampResult) {
    float y = (input - inMin) / (inMax - inMin) * (outMax - outMin) + outMin;
    if (clampResult) y = std::clamp(y, std::min(outMin, outMax), std::max(outMin, outMax));
    return y;
}

float ConvertFloatRange::FloatInput(const Value& input) {
    if (input.Kind() == ValueKind::Bool) return input.AsBool() ? 1.0f : 0.0f;
    if (input.IsNone()) return 0.0f;
    return engine::reflect::Convert(input, nullptr, TypeOf<float>()).AsFloat();
}

Value ConvertFloatRange::ConvertToTarget(const Value& input) {
    originalValue = FloatInput(input);
    convertedValue = Convert(originalValue, originalMin, originalMax, newMin, newMax, clamp);
    return convertedValue;
}
const engine::reflect::Type* ConvertFloatRange::TargetHintType() const { return TypeOf<float>(); }

engine::Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return {1, 1, 1, 1};
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.time) return engine::Color::Lerp(a.color, b.color, b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f);
    }
    return keys.back().color;
}

Value ConvertFloatRangeToColors::ConvertToTarget(const Value& input) {
    originalValue = ConvertFloatRange::FloatInput(input);
    normalizedValue = ConvertFloatRange::Convert(originalValue, floatMin, floatMax, 0, 1, true);
    return colors.Evaluate(normalizedValue);
}
const engine::reflect::Type* ConvertFloatRangeToColors::TargetHintType() const { return TypeOf<engine::Color>(); }

Value ConvertFloatToVector3::ConvertToTarget(const Value& input) {
    float x = 0;
    if (input.Kind() == ValueKind::Float) x = input.AsFloat();
    else if (input.Kind() == ValueKind::Int32) x = static_cast<float>(input.AsInt32());
    else return engine::Vector3{};
    originalValue = x;
    convertedValue = {x, x, x};
    return convertedValue;
}
const engine::reflect::Type* ConvertFloatToVector3::TargetHintType() const { return TypeOf<engine::Vector3>(); }

Value ConvertIntCompare::ConvertToTarget(const Value& input) {
    if (input.Kind() != ValueKind::Int32) return false;
    const int i = input.AsInt32();
    switch (comparison) {
    case Comparison::InputLessThan: return i < value;
    case Comparison::InputLessThanOrEqualTo: return i <= value;
    case Comparison::InputEqualTo: return i == value;
    case Comparison::InputGreaterThanOrEqualTo: return i >= value;
    case Comparison::InputGreaterThan: return i > value;
    }
    return false;
}
const engine::reflect::Type* ConvertIntCompare::TargetHintType() const { return TypeOf<bool>(); }

Value ConvertIntEquals::ConvertToTarget(const Value& input) {
    return input.Kind() == ValueKind::Int32 && input.AsInt32() == value;
}
const engine::reflect::Type* ConvertIntEquals::TargetHintType() const { return TypeOf<bool>(); }

Value ConvertIsLowerCase::ConvertToTarget(const Value& input) {
    result = false;
    if (input.Kind() == ValueKind::String) {
        const auto points = DecodeUtf8(input.AsString());
        result = std::none_of(points.begin(), points.end(), [](CodePoint cp) { return IsUpper(cp); });
    }
    return result;
}
const engine::reflect::Type* ConvertIsLowerCase::TargetHintType() const { return TypeOf<bool>(); }

Value ConvertMultiplier::Scale(const Value& input, bool divide) const {
    switch (input.Kind()) {
    case ValueKind::Float: return divide ? input.AsFloat() / factor : input.AsFloat() * factor;
    case ValueKind::Int32: {
        const float x = static_cast<float>(input.AsInt32());
        const float y = divide ? x / factor : factor * x;
        if (convertIntToFloat) return y;
        return ToInt32(RoundHalfEven(y));
    }
    default: return input; // none included
    }
}
Value ConvertMultiplier::ConvertToTarget(const Value& input) { return Scale(input, false); }
Value ConvertMultiplier::ConvertToSource(const Value& input) { return Scale(input, true); }
const engine::reflect::Type* ConvertMultiplier::TargetHintType() const { return TypeOf<float>(); }

Value ConvertNonNumberStringToZero::ConvertToTarget(const Value& input) {
    if (input.Kind() != ValueKind::String) return 0.0f;
    std::string text(Trim(input.AsString()));
    std::erase(text, ',');
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    const auto parsed = engine::ParseDouble(text);
    if (!parsed || !std::isfinite(*parsed)) return 0.0f;
    return static_cast<float>(*parsed);
}
const engine::reflect::Type* ConvertNonNumberStringToZero::TargetHintType() const { return TypeOf<int>(); }

Value ConvertPadString::ConvertToTarget(const Value& input) {
    if (input.IsNone()) throw ArgumentError("ConvertPadString has no input to pad.");
    std::string text = input.ToString();
    const auto length = static_cast<std::ptrdiff_t>(DecodeUtf8(text).size());
    if (length < desiredLength) {
        std::string pad;
        for (std::ptrdiff_t i = length; i < desiredLength; ++i) AppendUtf8(pad, padChar);
        text = padDirection == PadDirection::Head ? pad + text : text + pad;
    }
    return text;
}
const engine::reflect::Type* ConvertPadString::TargetHintType() const { return TypeOf<std::string>(); }

Value ConvertRound::ConvertToTarget(const Value& input) {
    if (input.Kind() != ValueKind::Float) return input;
    return RoundHalfEven(input.AsFloat());
}
const engine::reflect::Type* ConvertRound::TargetHintType() const { return TypeOf<float>(); }

Value ConvertStringAppender::ConvertToTarget(const Value& input) {
    result = prefix + input.ToString() + suffix;
    return result;
}
const engine::reflect::Type* ConvertStringAppender::TargetHintType() const { return TypeOf<std::string>(); }

Value ConvertStringCase::ConvertToTarget(const Value& input) {
    if (input.IsNone()) throw ArgumentError("ConvertStringCase has no input.");
    const std::string text = input.ToString();
    return targetCase == StringCase::Lowercase ? ToLower(text) : UpperCase(text);
}
const engine::reflect::Type* ConvertStringCase::TargetHintType() const { return TypeOf<std::string>(); }

Value ConvertStringContains::ConvertToTarget(const Value& input) {
    const std::string& text = RequireText(input, "ConvertStringContains");
    if (ignoreCase) return ToLower(text).find(ToLower(contains)) != std::string::npos;
    return text.find(contains) != std::string::npos;
}
const engine::reflect::Type* ConvertStringContains::TargetHintType() const { return TypeOf<bool>(); }

Value ConvertStringLimitLength::ConvertToTarget(const Value& input) {
    const std::string& text = RequireText(input, "ConvertStringLimitLength");
    const auto points = DecodeUtf8(text);
    if (static_cast<std::ptrdiff_t>(points.size()) <= lengthLimit) return text;
    if (lengthLimit < 0) throw ArgumentError("The length limit must not be negative.");
    return EncodeUtf8({points.begin(), points.begin() + lengthLimit});
}
const engine::reflect::Type* ConvertStringLimitLength::TargetHintType() const { return TypeOf<std::string>(); }

Value ConvertStringRemovePunctuation::ConvertToTarget(const Value& input) {
    if (input.Kind() != ValueKind::String) throw ArgumentError("ConvertStringRemovePunctuation takes a text.");
    auto points = DecodeUtf8(input.AsString());
    std::erase_if(points, [](CodePoint cp) { return !IsRegexWordChar(cp) && !IsWhiteSpace(cp); });
    return EncodeUtf8(points);
}
const engine::reflect::Type* ConvertStringRemovePunctuation::TargetHintType() const { return TypeOf<std::string>(); }

Value ConvertStringToColor::ConvertToTarget(const Value& input) {
    const std::string text = input.ToString();
    const auto color = engine::ColorUtility::ParseHtmlString(text);
    if (!color) throw ArgumentError("The supplied string is not a valid color: " + text);
    return *color;
}
const engine::reflect::Type* ConvertStringToColor::TargetHintType() const { return TypeOf<engine::Color>(); }

Value ConvertWorldPoint::ConvertToTarget(const Value& input) {
    return Owner()->GetTransform()->TransformPoint(input.AsVector3()) + offset;
}
Value ConvertWorldPoint::ConvertToSource(const Value& input) {
    return Owner()->GetTransform()->InverseTransformPoint(input.AsVector3() - offset);
}
const engine::reflect::Type* ConvertWorldPoint::TargetHintType() const { return TypeOf<engine::Vector3>(); }

Value ConvertFromJson::ConvertToTarget(const Value& input) {
    const std::string text = input.Kind() == ValueKind::String ? input.AsString() : std::string();
    if (text.empty()) return {};
    engine::Json token;
    try {
        token = engine::Json::parse(text);
    } catch (const engine::Json::exception& e) {
        throw engine::reflect::ParseError(e.what());
    }
    const engine::reflect::Type* type = TargetHintType();
    return type ? type->FromJson(token) : Value(std::move(token));
}

Value ConvertFromJson::ConvertToSource(const Value& input) {
    const engine::reflect::Type* type = TargetHintType();
    if (!type) return input.ToJson().dump();
    engine::Json token = type->ToJson(input);
    if (storeTypeNames && token.is_object()) token["$type"] = type->FullName();
    return prettyPrinting ? token.dump(2) : token.dump();
}

const engine::reflect::Type* ConvertFromJson::TargetHintType() const {
    if (targetTypeName.empty()) return nullptr;
    // Types are never removed, so a found type stays right; a name not found is looked up again.
    if (!found_ || foundName_ != targetTypeName) {
        found_ = TypeUtility::GetTypeByName(targetTypeName);
        foundName_ = targetTypeName;
    }
    return found_;
}

bool ConvertIsSourceMatch::SameObject(const Value& a, const Value& b) {
    if (a.Kind() != b.Kind()) return false;
    switch (a.Kind()) {
    case ValueKind::None: return true;
    case ValueKind::Object: return a.AsObject() == b.AsObject();
    case ValueKind::Record: return a.RecordData() == b.RecordData();
    case ValueKind::List: return &a.AsList() == &b.AsList();
    case ValueKind::Dictionary: return &a.AsDictionary() == &b.AsDictionary();
    default: return false;
    }
}

Value ConvertIsSourceMatch::ConvertToTarget(const Value& input) {
    const Value other = Value::FromObject(otherSource.Get());
    if (otherSourceMemberName.empty() || otherSourceMemberName == ".") return SameObject(input, other);
    if (otherSourceMemberName.find('.') != std::string::npos)
        throw NotImplementedError("A member path is not supported here: " + otherSourceMemberName);
    if (other.IsNone()) return false;
    const engine::reflect::Type* type = other.GetType();
    if (type != memberType_ || otherSourceMemberName != memberName_) {
        memberType_ = type;
        memberName_ = otherSourceMemberName;
        member_ = type ? type->FindField(otherSourceMemberName) : nullptr;
        if (!member_ && type) member_ = type->FindProperty(otherSourceMemberName);
    }
    const engine::reflect::Member* member = member_;
    if (!member || !member->get) {
        engine::Debug::LogError("The Other Source did not have a member named " + otherSourceMemberName, this);
        return false;
    }
    return SameObject(input, member->get(other));
}
const engine::reflect::Type* ConvertIsSourceMatch::TargetHintType() const { return TypeOf<bool>(); }

const engine::reflect::Method* ConvertThroughMethod::Resolve() const {
    const engine::Object* object = methodObject.Get();
    if (!resolved_ || object != resolvedObject_ || methodName != resolvedName_) {
        resolved_ = true;
        resolvedObject_ = object;
        resolvedName_ = methodName;
        method_ = nullptr;
        std::string name = methodName;
        for (auto at = name.find("()"); at != std::string::npos; at = name.find("()")) name.erase(at, 2);
        if (object && !name.empty())
            if (const engine::reflect::Type* type = Value::FromObject(object).GetType()) method_ = type->FindMethodByName(name);
    }
    return method_;
}

Value ConvertThroughMethod::ConvertToTarget(const Value& input) {
    const engine::reflect::Method* method = Resolve();
    if (!method) {
        engine::Debug::LogError("The Other Source did not have a member named " + methodName, this);
        return {};
    }
    Value self = Value::FromObject(methodObject.Get());
    return method->Invoke(self, std::span<const Value>(&input, 1));
}

const engine::reflect::Type* ConvertThroughMethod::TargetHintType() const {
    const engine::reflect::Method* method = Resolve();
    return method && method->returnType ? method->returnType : TypeOf<engine::Object>();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::PadDirection) {
    type.Enum("Head", ZestLib::PadDirection::Head).Enum("Tail", ZestLib::PadDirection::Tail);
}
ZS_REFLECT(ZestLib::StringCase) {
    type.Enum("Lowercase", ZestLib::StringCase::Lowercase).Enum("Uppercase", ZestLib::StringCase::Uppercase);
}
ZS_REFLECT(ZestLib::ConvertIntCompare::Comparison) {
    using C = ZestLib::ConvertIntCompare::Comparison;
    type.Enum("InputLessThan", C::InputLessThan)
        .Enum("InputLessThanOrEqualTo", C::InputLessThanOrEqualTo)
        .Enum("InputEqualTo", C::InputEqualTo)
        .Enum("InputGreaterThanOrEqualTo", C::InputGreaterThanOrEqualTo)
        .Enum("InputGreaterThan", C::InputGreaterThan);
}

#define ZS_CONVERTER(T) type.Base<engine::Behaviour>()

ZS_REFLECT(ZestLib::ConvertIsTruey) { ZS_CONVERTER(T).Field("result", &ZestLib::ConvertIsTruey::result); }
ZS_REFLECT(ZestLib::ConvertNot) { ZS_CONVERTER(T).Field("result", &ZestLib::ConvertNot::result); }
ZS_REFLECT(ZestLib::ConvertBoolToColor) {
    using C = ZestLib::ConvertBoolToColor;
    ZS_CONVERTER(C).Field("colorIfTrue", &C::colorIfTrue).Field("colorIfFalse", &C::colorIfFalse);
}
ZS_REFLECT(ZestLib::ConvertBoolToInt) {
    using C = ZestLib::ConvertBoolToInt;
    ZS_CONVERTER(C).Field("valueIfTrue", &C::valueIfTrue).Field("valueIfFalse", &C::valueIfFalse);
}
ZS_REFLECT(ZestLib::ConvertBoolToReference) {
    using C = ZestLib::ConvertBoolToReference;
    ZS_CONVERTER(C).Field("referenceIfTrue", &C::referenceIfTrue).Field("referenceIfFalse", &C::referenceIfFalse);
}
ZS_REFLECT(ZestLib::ConvertBoolToString) {
    using C = ZestLib::ConvertBoolToString;
    ZS_CONVERTER(C).Field("stringIfTrue", &C::stringIfTrue).Field("stringIfFalse", &C::stringIfFalse);
}
ZS_REFLECT(ZestLib::ConvertFloatDelta) { ZS_CONVERTER(C).Field("delta", &ZestLib::ConvertFloatDelta::delta); }
ZS_REFLECT(ZestLib::ConvertIntDelta) { ZS_CONVERTER(C).Field("delta", &ZestLib::ConvertIntDelta::delta); }
ZS_REFLECT(ZestLib::ConvertFloatRange) {
    using C = ZestLib::ConvertFloatRange;
    ZS_CONVERTER(C)
        .Field("originalMin", &C::originalMin)
        .Field("originalMax", &C::originalMax)
        .Field("newMin", &C::newMin)
        .Field("newMax", &C::newMax)
        .Field("clamp", &C::clamp)
        .Field("originalValue", &C::originalValue)
        .Field("convertedValue", &C::convertedValue);
}
ZS_REFLECT(ZestLib::ConvertFloatRangeToColors) {
    using C = ZestLib::ConvertFloatRangeToColors;
    ZS_CONVERTER(C)
        .Field("floatMin", &C::floatMin)
        .Field("floatMax", &C::floatMax)
        .Field("originalValue", &C::originalValue)
        .Field("normalizedValue", &C::normalizedValue);
}
ZS_REFLECT(ZestLib::ConvertFloatToVector3) {
    using C = ZestLib::ConvertFloatToVector3;
    ZS_CONVERTER(C).Field("originalValue", &C::originalValue).Field("convertedValue", &C::convertedValue);
}
ZS_REFLECT(ZestLib::ConvertIntCompare) {
    using C = ZestLib::ConvertIntCompare;
    ZS_CONVERTER(C).Field("comparison", &C::comparison).Field("value", &C::value);
}
ZS_REFLECT(ZestLib::ConvertIntEquals) { ZS_CONVERTER(C).Field("value", &ZestLib::ConvertIntEquals::value); }
ZS_REFLECT(ZestLib::ConvertIsLowerCase) { ZS_CONVERTER(C).Field("result", &ZestLib::ConvertIsLowerCase::result); }
ZS_REFLECT(ZestLib::ConvertMultiplier) {
    using C = ZestLib::ConvertMultiplier;
    ZS_CONVERTER(C).Field("factor", &C::factor).Field("convertIntToFloat", &C::convertIntToFloat);
}
ZS_REFLECT(ZestLib::ConvertNonNumberStringToZero) { ZS_CONVERTER(C); }
ZS_REFLECT(ZestLib::ConvertPadString) {
    using C = ZestLib::ConvertPadString;
    ZS_CONVERTER(C).Field("desiredLength", &C::desiredLength).Field("padChar", &C::padChar).Field("padDirection", &C::padDirection);
}
ZS_REFLECT(ZestLib::ConvertRound) { ZS_CONVERTER(C); }
ZS_REFLECT(ZestLib::ConvertStringAppender) {
    using C = ZestLib::ConvertStringAppender;
    ZS_CONVERTER(C).Field("prefix", &C::prefix).Field("suffix", &C::suffix).Field("result", &C::result);
}
ZS_REFLECT(ZestLib::ConvertStringCase) { ZS_CONVERTER(C).Field("targetCase", &ZestLib::ConvertStringCase::targetCase); }
ZS_REFLECT(ZestLib::ConvertStringContains) {
    using C = ZestLib::ConvertStringContains;
    ZS_CONVERTER(C).Field("contains", &C::contains).Field("ignoreCase", &C::ignoreCase);
}
ZS_REFLECT(ZestLib::ConvertStringLimitLength) {
    ZS_CONVERTER(C).Field("lengthLimit", &ZestLib::ConvertStringLimitLength::lengthLimit);
}
ZS_REFLECT(ZestLib::ConvertStringRemovePunctuation) { ZS_CONVERTER(C); }
ZS_REFLECT(ZestLib::ConvertStringToColor) { ZS_CONVERTER(C); }
ZS_REFLECT(ZestLib::ConvertWorldPoint) { ZS_CONVERTER(C).Field("offset", &ZestLib::ConvertWorldPoint::offset); }
ZS_REFLECT(ZestLib::ConvertFromJson) {
    using C = ZestLib::ConvertFromJson;
    ZS_CONVERTER(C)
        .Field("targetTypeName", &C::targetTypeName)
        .Field("storeTypeNames", &C::storeTypeNames)
        .Field("prettyPrinting", &C::prettyPrinting);
}
ZS_REFLECT(ZestLib::ConvertIsSourceMatch) {
    ZS_CONVERTER(C).Field("otherSource", &ZestLib::ConvertIsSourceMatch::otherSource).Field("otherSourceMemberName", &ZestLib::ConvertIsSourceMatch::otherSourceMemberName);
}
ZS_REFLECT(ZestLib::ConvertThroughMethod) { ZS_CONVERTER(C).Field("methodObject", &ZestLib::ConvertThroughMethod::methodObject).Field("methodName", &ZestLib::ConvertThroughMethod::methodName); }
