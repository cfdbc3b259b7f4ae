// ColorValue: the colour value kind.
#pragma once

#include "foundation/values/ValueBase.h"

#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>

namespace ZestLib {

/// JSON: eight upper-case hexadecimal digits RRGGBBAA without "#". Loads 3, 4, 6 or 8 hexadecimal digits
/// (RGB, RGBA, RRGGBB, RRGGBBAA) with or without "#"; a missing alpha is opaque; text that does not
/// parse gives (0, 0, 0, 0) and makes the value invalid.
class ColorValue : public ValueBase {
public:
    engine::Color value = engine::Color::Clear();

    bool IsValid(const std::string& context) override;
    Json Save() const override { return Json(ToHex(value)); }

    /// "#" and 3, 4, 6 or 8 hexadecimal digits; none otherwise.
    static std::optional<engine::Color> ParseHtml(std::string_view text);
    /// RRGGBBAA, each channel times 255 rounded and clamped to 0..255.
    static std::string ToHex(engine::Color colour);

protected:
    void LoadInternal(const Json& token, bool) override;

private:
    bool _parsedSuccessfully = true;
};

} // namespace ZestLib
