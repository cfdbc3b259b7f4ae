/*
 * Converts colours between hexadecimal text and float channels. LoadInternal normalises the token
 * to text with a leading "#", lets ParseHtml read it and remembers whether that worked; IsValid
 * later reports the remembered result with its context. ToHex is the way back, used when saving.
 */
#include "foundation/values/ColorValue.h"

#include "foundation/helpers/Unicode.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

namespace ZestLib {

std::optional<engine::Color> ColorValue::ParseHtml(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    // Short forms use one digit per channel, long forms two, so n / width is always 3 or 4.
    const std::size_t width = n <= 4 ? 1 : 2;
    // Alpha starts at 1 and stays there when the text has only three channels.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t c = 0; c < n / width; ++c) {
        int v = 0;
        for (std::size_t k = 0; k < width; ++k) {
            const int d = Internal::HexDigitValue(text[c * width + k]);
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        // Repeats the digit: 8 becomes 136, which is 88 in hexadecimal, and F becomes 255.
        if (width == 1) v *= 17;
        channels[c] = static_cast<float>(v) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string ColorValue::ToHex(engine::Color colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (float channel : {colour.r, colour.g, colour.b, colour.a}) {
        // NaN is handled first because clamping would not remove it and converting it to int is
        // undefined. A channel of 0.5 gives 127.5, rounded to 128 in the default rounding mode and
        // written "80".
        const float scaled = std::isnan(channel) ? 0.0f : std::clamp(std::nearbyint(channel * 255.0f), 0.0f, 255.0f);
        const int v = static_cast<int>(scaled);
        out += kDigits[v >> 4];
        out += kDigits[v & 15];
    }
    return out;
}

void ColorValue::LoadInternal(const Json& token, bool) {
    std::string text = token.is_null() ? std::string() : ValueJson::ScalarText(token).value_or(ValueJson::Text(token));
    // Null and empty text become a lone "#", which ParseHtml rejects, so they load as invalid.
    if (text.empty() || text[0] != '#') text.insert(text.begin(), '#');
    const auto parsed = ParseHtml(text);
    _parsedSuccessfully = parsed.has_value();
    value = parsed.value_or(engine::Color::Clear());
}

bool ColorValue::IsValid(const std::string& context) {
    // True until a load fails, so a value that was never loaded counts as valid.
    if (_parsedSuccessfully) return true;
    engine::Debug::LogError("Invalid Color at " + context, this);
    return false;
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ColorValue) { type.Base<ZestLib::ValueBase>().Field("value", &ZestLib::ColorValue::value); }
