// The text converters.
#include "scripting/bindings/TextConverters.h"

#include "engine/math/Color.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "foundation/helpers/TypeUtility.h"
#include "foundation/helpers/Unicode.h"

#include <algorithm>
#include <cmath>

namespace ZestLib {

using engine::reflect::ArgumentError;
using engine::reflect::TypeOf;
using engine::reflect::ValueKind;
using namespace Internal;

namespace {

// Gives the text held by the input itself, so the reference must not outlive that Value. The
// converter's name goes into the error to show which step of a binding refused the input.
const std::string& RequireText(const Value& input, std::string_view converter) {
    if (input.Kind() != ValueKind::String)
        throw engine::reflect::ConversionError(std::string(converter) + " takes a text, not " +
                                               std::string(engine::reflect::KindName(input.Kind())));
    return input.AsString();
}

// Changes only the ASCII letters a to z. The bytes of a longer UTF-8 sequence lie outside that
// range, so "é" comes through intact and stays lower case.
std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

Value ConvertIsLowerCase::ConvertToTarget(const Value& input) {
    // Reset first, so that an input that is not text reports false and not the answer for an
    // earlier text.
    result = false;
    if (input.Kind() == ValueKind::String) {
        const auto points = DecodeUtf8(input.AsString());
        // Tests for the absence of upper case, not the presence of lower case: "abc 12", "42" and
        // the empty text are all true, "aBc" is false.
        result = std::none_of(points.begin(), points.end(), [](CodePoint cp) { return IsUpper(cp); });
    }
    return result;
}
const engine::reflect::Type* ConvertIsLowerCase::TargetHintType() const { return TypeOf<bool>(); }

Value ConvertNonNumberStringToZero::ConvertToTarget(const Value& input) {
    if (input.Kind() != ValueKind::String) return 0.0f;
    std::string text(Trim(input.AsString()));
    // Commas are dropped wherever they stand, as group separators: " +1,234.5 " ends up as
    // "1234.5", and "1,5" is read as 15, not as one and a half.
    std::erase(text, ',');
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    const auto parsed = engine::ParseDouble(text);
    // Text that does not parse, and text that parses to infinity or NaN, gives 0 without an error.
    if (!parsed || !std::isfinite(*parsed)) return 0.0f;
    return static_cast<float>(*parsed);
}
const engine::reflect::Type* ConvertNonNumberStringToZero::TargetHintType() const { return TypeOf<int>(); }

// Works on the input's text form, so the number 7 with a desired length of 3 and the default
// settings becomes "007". None has nothing to pad and throws.
Value ConvertPadString::ConvertToTarget(const Value& input) {
    if (input.IsNone()) throw ArgumentError("ConvertPadString has no input to pad.");
    std::string text = input.ToString();
    // Counts code points, not bytes, so "é" has length 1. The signed type lets a negative
    // desiredLength compare as less than the length and add nothing.
    const auto length = static_cast<std::ptrdiff_t>(DecodeUtf8(text).size());
    if (length < desiredLength) {
        std::string pad;
        // The padding is built through AppendUtf8 because padChar may take more than one byte.
        // Text already long enough is never shortened.
        for (std::ptrdiff_t i = length; i < desiredLength; ++i) AppendUtf8(pad, padChar);
        text = padDirection == PadDirection::Head ? pad + text : text + pad;
    }
    return text;
}
const engine::reflect::Type* ConvertPadString::TargetHintType() const { return TypeOf<std::string>(); }

Value ConvertStringAppender::ConvertToTarget(const Value& input) {
    result = prefix + input.ToString() + suffix;
    return result;
}
const engine::reflect::Type* ConvertStringAppender::TargetHintType() const { return TypeOf<std::string>(); }
// Names the text type for exactly the three field types that ConvertFieldToTarget can read; a type
// added here needs a branch there, or it would be read as a float.
const engine::reflect::Type* ConvertStringAppender::FieldTargetType(const engine::reflect::Type* from) const {
    const bool typed = from == TypeOf<std::string>() || from == TypeOf<std::int32_t>() || from == TypeOf<float>();
    return typed ? TypeOf<std::string>() : nullptr;
}
// The typed path of ConvertToTarget. It also updates result, because the interface asks for the
// same side effects on both paths. The target must be a live std::string, since it is assigned to
// and not constructed.
void ConvertStringAppender::ConvertFieldToTarget(const void* from, const engine::reflect::Type* fromType, void* to) {
    result = prefix;
    if (fromType == TypeOf<std::string>()) result += *static_cast<const std::string*>(from);
    else if (fromType == TypeOf<std::int32_t>()) result += Value(*static_cast<const std::int32_t*>(from)).ToString();
    else result += Value(*static_cast<const float*>(from)).ToString();
    result += suffix;
    *static_cast<std::string*>(to) = result;
}

Value ConvertStringCase::ConvertToTarget(const Value& input) {
    if (input.IsNone()) throw ArgumentError("ConvertStringCase has no input.");
    const std::string text = input.ToString();
    // The upper case branch uses the ASCII-only helper above, so accented letters keep their case
    // there.
    return targetCase == StringCase::Lowercase ? ToLower(text) : UpperCase(text);
}
const engine::reflect::Type* ConvertStringCase::TargetHintType() const { return TypeOf<std::string>(); }

Value ConvertStringContains::ConvertToTarget(const Value& input) {
    const std::string& text = RequireText(input, "ConvertStringContains");
    // Both sides are lowered into copies, so "Hello" contains "HE" here but not in the exact
    // search below.
    if (ignoreCase) return ToLower(text).find(ToLower(contains)) != std::string::npos;
    return text.find(contains) != std::string::npos;
}
const engine::reflect::Type* ConvertStringContains::TargetHintType() const { return TypeOf<bool>(); }

Value ConvertStringLimitLength::ConvertToTarget(const Value& input) {
    const std::string& text = RequireText(input, "ConvertStringLimitLength");
    const auto points = DecodeUtf8(text);
    if (static_cast<std::ptrdiff_t>(points.size()) <= lengthLimit) return text;
    // A negative limit fails the length test above for every text, even an empty one, so it always
    // arrives here and never reaches the iterator arithmetic below.
    if (lengthLimit < 0) throw ArgumentError("The length limit must not be negative.");
    // Cutting between code points keeps each UTF-8 sequence whole: "héllo" with a limit of 2 gives
    // "hé", where a cut at two bytes would split the second letter.
    return EncodeUtf8({points.begin(), points.begin() + lengthLimit});
}
const engine::reflect::Type* ConvertStringLimitLength::TargetHintType() const { return TypeOf<std::string>(); }

Value ConvertStringRemovePunctuation::ConvertToTarget(const Value& input) {
    if (input.Kind() != ValueKind::String) throw ArgumentError("ConvertStringRemovePunctuation takes a text.");
    auto points = DecodeUtf8(input.AsString());
    // Whatever is neither a word character nor white space is removed, so "Hi, you!" becomes "Hi
    // you"; symbols go along with the punctuation.
    std::erase_if(points, [](CodePoint cp) { return !IsRegexWordChar(cp) && !IsWhiteSpace(cp); });
    return EncodeUtf8(points);
}
const engine::reflect::Type* ConvertStringRemovePunctuation::TargetHintType() const { return TypeOf<std::string>(); }

Value ConvertStringToColor::ConvertToTarget(const Value& input) {
    const std::string text = input.ToString();
    const auto color = engine::ColorUtility::ParseHtmlString(text);
    // Text that is no colour stops the conversion with the text in the message; no fallback colour
    // is used.
    if (!color) throw ArgumentError("The supplied string is not a valid color: " + text);
    return *color;
}
const engine::reflect::Type* ConvertStringToColor::TargetHintType() const { return TypeOf<engine::Color>(); }

Value ConvertFromJson::ConvertToTarget(const Value& input) {
    // Input that is not text is treated like an empty text, and both give an empty Value without
    // an attempt to parse.
    const std::string text = input.Kind() == ValueKind::String ? input.AsString() : std::string();
    if (text.empty()) return {};
    engine::Json token;
    try {
        token = engine::ParseOutsideJsonOrThrow(text, "the bound text");
    } catch (const engine::Json::exception& e) {
        // Errors of the JSON library are turned into the reflection layer's ParseError, so callers
        // need not know the library. The parser's message is kept.
        throw engine::reflect::ParseError(e.what());
    }
    const engine::reflect::Type* type = TargetHintType();
    // With a known type the token is built into a value of that type; otherwise the parsed JSON is
    // handed on as it is.
    return type ? type->FromJson(token) : Value(std::move(token));
}

Value ConvertFromJson::ConvertToSource(const Value& input) {
    const engine::reflect::Type* type = TargetHintType();
    // Without a type the value is written by its own JSON form, always compact: storeTypeNames and
    // prettyPrinting have no effect on this route.
    if (!type) return input.ToJson().dump();
    engine::Json token = type->ToJson(input);
    // Only a JSON object has room for the extra key, so a value written as an array or a plain
    // number carries no type name.
    if (storeTypeNames && token.is_object()) token["$type"] = type->FullName();
    return prettyPrinting ? token.dump(2) : token.dump();
}

// Both conversions ask here for their type. An empty name means none was chosen and gives null
// without a search.
const engine::reflect::Type* ConvertFromJson::TargetHintType() const {
    if (targetTypeName.empty()) return nullptr;
    // Types are never removed, so a found type stays right; a name not found is looked up again.
    if (!found_ || foundName_ != targetTypeName) {
        found_ = TypeUtility::GetTypeByName(targetTypeName);
        foundName_ = targetTypeName;
    }
    return found_;
}

} // namespace ZestLib

// Gives the padding sides their names in reflection; the strings are separate from the C++
// enumerators and must be kept in step by hand.
ZS_REFLECT(ZestLib::PadDirection) {
    type.Enum("Head", ZestLib::PadDirection::Head).Enum("Tail", ZestLib::PadDirection::Tail);
}
ZS_REFLECT(ZestLib::StringCase) {
    type.Enum("Lowercase", ZestLib::StringCase::Lowercase).Enum("Uppercase", ZestLib::StringCase::Uppercase);
}
ZS_REFLECT(ZestLib::ConvertIsLowerCase) { type.Base<engine::Behaviour>().Field("result", &ZestLib::ConvertIsLowerCase::result); }
ZS_REFLECT(ZestLib::ConvertNonNumberStringToZero) { type.Base<engine::Behaviour>(); }
ZS_REFLECT(ZestLib::ConvertPadString) {
    using C = ZestLib::ConvertPadString;
    type.Base<engine::Behaviour>().Field("desiredLength", &C::desiredLength).Field("padChar", &C::padChar).Field("padDirection", &C::padDirection);
}
ZS_REFLECT(ZestLib::ConvertStringAppender) {
    using C = ZestLib::ConvertStringAppender;
    type.Base<engine::Behaviour>().Field("prefix", &C::prefix).Field("suffix", &C::suffix).Field("result", &C::result);
}
ZS_REFLECT(ZestLib::ConvertStringCase) { type.Base<engine::Behaviour>().Field("targetCase", &ZestLib::ConvertStringCase::targetCase); }
ZS_REFLECT(ZestLib::ConvertStringContains) {
    using C = ZestLib::ConvertStringContains;
    type.Base<engine::Behaviour>().Field("contains", &C::contains).Field("ignoreCase", &C::ignoreCase);
}
ZS_REFLECT(ZestLib::ConvertStringLimitLength) {
    type.Base<engine::Behaviour>().Field("lengthLimit", &ZestLib::ConvertStringLimitLength::lengthLimit);
}
ZS_REFLECT(ZestLib::ConvertStringRemovePunctuation) { type.Base<engine::Behaviour>(); }
ZS_REFLECT(ZestLib::ConvertStringToColor) { type.Base<engine::Behaviour>(); }
// Only the three settings are registered. The cached type and its name are left out, as they can
// be worked out again from targetTypeName.
ZS_REFLECT(ZestLib::ConvertFromJson) {
    using C = ZestLib::ConvertFromJson;
    type.Base<engine::Behaviour>()
        .Field("targetTypeName", &C::targetTypeName)
        .Field("storeTypeNames", &C::storeTypeNames)
        .Field("prettyPrinting", &C::prettyPrinting);
}
