#include "foundation/values/ScalarValues.h"

#include "foundation/extensions/TransformExtensions.h"
#include "foundation/helpers/Guid.h"
#include "foundation/helpers/Unicode.h"
#include "foundation/values/MediaIssues.h"

#include "engine/core/Debug.h"
#include "foundation/values/ValueReflect.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace ZestLib {

namespace {

using Internal::Trim;

/// Half-way cases go to the even neighbour.
double RoundHalfToEven(double x) {
    const double floor = std::floor(x);
    const double diff = x - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::int32_t CheckedInt32(const Json& token, double number) {
    if (!std::isfinite(number) || number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        ValueJson::ThrowConversion(token, "Int32");
    return static_cast<std::int32_t>(number);
}

/// Doubles beyond the float range become infinities instead of an undefined conversion.
float ToSingle(double d) {
    if (d > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (d < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

} // namespace

// ---- StringValue

void StringValue::SetPhrase(std::vector<std::string> words) {
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i) joined += ' ';
        joined += words[i];
    }
    value = std::move(joined);
}

Json StringValue::Save() const { return value ? Json(*value) : Json(); }

void StringValue::LoadInternal(const Json& token, bool) { value = ValueJson::ScalarText(token); }

// ---- BoolValue

bool BoolValue::FromToken(const Json& token) {
    switch (token.type()) {
    case Json::value_t::boolean: return token.get<bool>();
    case Json::value_t::number_integer: return token.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned: return token.get<std::uint64_t>() != 0;
    case Json::value_t::number_float: return token.get<double>() != 0;
    case Json::value_t::string: {
        const auto text = Trim(token.get_ref<const std::string&>());
        if (Internal::EqualsIgnoreCase(text, "true")) return true;
        if (Internal::EqualsIgnoreCase(text, "false")) return false;
        ValueJson::ThrowConversion(token, "Boolean");
    }
    case Json::value_t::null: ValueJson::ThrowConversion(token, "Boolean");
    default: return false;
    }
}

// ---- IntValue

std::int32_t IntValue::FromToken(const Json& token) {
    switch (token.type()) {
    case Json::value_t::number_integer: {
        const auto n = token.get<std::int64_t>();
        if (!std::in_range<std::int32_t>(n)) ValueJson::ThrowConversion(token, "Int32");
        return static_cast<std::int32_t>(n);
    }
    case Json::value_t::number_unsigned: {
        const auto n = token.get<std::uint64_t>();
        if (!std::in_range<std::int32_t>(n)) ValueJson::ThrowConversion(token, "Int32");
        return static_cast<std::int32_t>(n);
    }
    case Json::value_t::number_float: return CheckedInt32(token, RoundHalfToEven(token.get<double>()));
    case Json::value_t::boolean: return token.get<bool>() ? 1 : 0;
    case Json::value_t::string: {
        const auto n = engine::ParseInteger(Trim(token.get_ref<const std::string&>()));
        if (!n || !std::in_range<std::int32_t>(*n)) ValueJson::ThrowConversion(token, "Int32");
        return static_cast<std::int32_t>(*n);
    }
    case Json::value_t::null: ValueJson::ThrowConversion(token, "Int32");
    default: return 0;
    }
}

// ---- FloatValue

float FloatValue::FromToken(const Json& token) {
    switch (token.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return ToSingle(token.get<double>());
    case Json::value_t::boolean: return token.get<bool>() ? 1.0f : 0.0f;
    case Json::value_t::string: {
        const auto d = engine::ParseDouble(Trim(token.get_ref<const std::string&>()));
        if (!d) ValueJson::ThrowConversion(token, "Single");
        return ToSingle(*d);
    }
    case Json::value_t::null: ValueJson::ThrowConversion(token, "Single");
    default: return 0;
    }
}

// ---- GuidValue

void GuidValue::LoadInternal(const Json& token, bool) {
    value = StringyGuid{};
    if (auto text = ValueJson::ScalarText(token))
        if (auto guid = GuidUtility::TryParse(*text)) value = StringyGuid(*guid);
}

Json GuidValue::Save() const {
    Json out;
    to_json(out, value);
    return out;
}

bool GuidValue::IsValid(const std::string& context) {
    if (IsValidGuid() || !isRequired_) return true;
    engine::Debug::LogError("Invalid Guid (" + Owner()->Name() + ": " + value.ToString() + ") at " + context + ". " +
                                TransformExtensions::GetFullPath(Owner()),
                            this);
    MediaIssues::Instance().AddItem(MediaProblem("Invalid Guid", Owner()->Name(), MediaIssueSeverity::Critical), context);
    return false;
}

// ---- ColorValue

std::optional<engine::Color> ColorValue::ParseHtml(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const std::size_t width = n <= 4 ? 1 : 2;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t c = 0; c < n / width; ++c) {
        int v = 0;
        for (std::size_t k = 0; k < width; ++k) {
            const int d = Internal::HexDigitValue(text[c * width + k]);
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        if (width == 1) v *= 17;
        channels[c] = static_cast<float>(v) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string ColorValue::ToHex(engine::Color colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (float channel : {colour.r, colour.g, colour.b, colour.a}) {
        const float scaled = std::isnan(channel) ? 0.0f : std::clamp(std::nearbyint(channel * 255.0f), 0.0f, 255.0f);
        const int v = static_cast<int>(scaled);
        out += kDigits[v >> 4];
        out += kDigits[v & 15];
    }
    return out;
}

void ColorValue::LoadInternal(const Json& token, bool) {
    std::string text = token.is_null() ? std::string() : ValueJson::ScalarText(token).value_or(ValueJson::Text(token));
    if (text.empty() || text[0] != '#') text.insert(text.begin(), '#');
    const auto parsed = ParseHtml(text);
    _parsedSuccessfully = parsed.has_value();
    value = parsed.value_or(engine::Color::Clear());
}

bool ColorValue::IsValid(const std::string& context) {
    if (_parsedSuccessfully) return true;
    engine::Debug::LogError("Invalid Color at " + context, this);
    return false;
}

} // namespace ZestLib

// ---- NormalizedValue

void NormalizedValue::SetMinumum(float min) {
    if (value < min) value = min;
    ClampValue();
}

void NormalizedValue::ClampValue() { value = std::clamp(value, 0.0f, 1.0f); }

// ---- registration


ZS_REFLECT(ZestLib::StringValue) {
    using ZestLib::StringValue;
    type.Base<ZestLib::ValueBase>()
        .Method("SetValue", &StringValue::SetValue)
        .Method("SetPhrase", &StringValue::SetPhrase);
    ZestLib::RegisterOptionalText(type, "value", &ZestLib::StringValue::value);
}

ZS_REFLECT(ZestLib::BoolValue) {
    using ZestLib::BoolValue;
    type.Base<ZestLib::ValueBase>()
        .Field("value", &BoolValue::value)
        .Method("Set", &BoolValue::Set)
        .Method("Clear", &BoolValue::Clear)
        .Method("SetValue", &BoolValue::SetValue);
}

ZS_REFLECT(ZestLib::IntValue) {
    using ZestLib::IntValue;
    type.Base<ZestLib::ValueBase>()
        .Field("value", &IntValue::value)
        .Method("SetValue", &IntValue::SetValue)
        .Method("SetValue", &IntValue::SetValueFrom)
        .Method("Increment", &IntValue::Increment)
        .Method("Decrement", &IntValue::Decrement)
        .Method("ZeroOut", &IntValue::ZeroOut);
}

ZS_REFLECT(ZestLib::FloatValue) {
    using ZestLib::FloatValue;
    type.Base<ZestLib::ValueBase>().Field("value", &FloatValue::value).Method("SetValue", &FloatValue::SetValue);
}

ZS_REFLECT(NormalizedValue) {
    type.Base<ZestLib::ValueBase>()
        .Field("value", &NormalizedValue::value)
        .Method("SetValue", &NormalizedValue::SetValue)
        .Method("AdjustByIncrement", &NormalizedValue::AdjustByIncrement)
        .Method("AdjustByFactor", &NormalizedValue::AdjustByFactor)
        .Method("SetMinumum", &NormalizedValue::SetMinumum)
        .Method("ClampValue", &NormalizedValue::ClampValue);
}

ZS_REFLECT(ZestLib::GuidValue) {
    using ZestLib::GuidValue;
    type.Base<ZestLib::ValueBase>()
        .Field("value", &GuidValue::value)
        .Property("IsRequired", &GuidValue::IsRequired, &GuidValue::SetIsRequired)
        .Method("SetValue", &GuidValue::SetValue)
        .Method("Clear", &GuidValue::Clear)
        .Method("IsValidGuid", &GuidValue::IsValidGuid);
}

ZS_REFLECT(ZestLib::ColorValue) { type.Base<ZestLib::ValueBase>().Field("value", &ZestLib::ColorValue::value); }
