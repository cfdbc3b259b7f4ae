// The leaf value kinds: text, boolean, integer, float, normalised float, GUID and colour.
#pragma once

#include "foundation/helpers/StringyGuid.h"
#include "foundation/values/ValueBase.h"

#include "engine/math/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZestLib {

/// JSON: a string or null. Loads the text of any scalar (numbers invariant, booleans True/False); JSON
/// null and tokens that are not scalars give null.
class StringValue : public ValueBase {
public:
    std::optional<std::string> value;

    void SetValue(std::string text) { value = std::move(text); }
    /// The words joined with single spaces.
    void SetPhrase(std::vector<std::string> words);

    bool IsValid(const std::string&) override { return true; }
    Json Save() const override;

protected:
    void LoadInternal(const Json& token, bool addNonExisting) override;
};

/// JSON: true or false. Loads a boolean, a number (non-zero is true) or the text True/False in any case;
/// null or other text throws the conversion error; tokens that are not scalars give false.
class BoolValue : public ValueBase {
public:
    bool value = false;

    void Set() { value = true; }
    void Clear() { value = false; }
    void SetValue(bool v) { value = v; }

    bool IsValid(const std::string&) override { return true; }
    Json Save() const override { return Json(value); }
    /// The conversion scene data and bindings share.
    static bool FromToken(const Json& token);

protected:
    void LoadInternal(const Json& token, bool) override { value = FromToken(token); }
};

/// JSON: an integer. Loads an integer, a real rounded half to even, a text holding an integer, or a
/// boolean as 1 or 0; null, other text and numbers outside the 32-bit range throw the conversion error;
/// tokens that are not scalars give 0.
class IntValue : public ValueBase {
public:
    std::int32_t value = 0;

    void SetValue(std::int32_t v) { value = v; }
    void SetValueFrom(const IntValue* other) {
        if (other) value = other->value;
    }
    /// Wraps round at the ends of the range.
    void Increment() { value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1u); }
    void Decrement() { value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) - 1u); }
    void ZeroOut() { value = 0; }

    bool IsValid(const std::string&) override { return true; }
    Json Save() const override { return Json(value); }
    static std::int32_t FromToken(const Json& token);

protected:
    void LoadInternal(const Json& token, bool) override { value = FromToken(token); }
};

/// JSON: a number (its shortest float text). Loads a number, a numeric text or a boolean (1 or 0); null
/// and other text throw the conversion error; tokens that are not scalars give 0.
class FloatValue : public ValueBase {
public:
    float value = 0;

    void SetValue(float v) { value = v; }

    bool IsValid(const std::string&) override { return true; }
    Json Save() const override { return ValueJson::FromSingle(value); }
    static float FromToken(const Json& token);

protected:
    void LoadInternal(const Json& token, bool) override { value = FromToken(token); }
};

/// JSON: a string with the GUID's "D" text, or null for the empty GUID. Loads any scalar whose text is a
/// GUID in a standard form; anything else gives the empty GUID.
class GuidValue : public ValueBase {
public:
    StringyGuid value;

    bool IsRequired() const { return isRequired_; }
    void SetIsRequired(bool required) { isRequired_ = required; }
    void SetValue(StringyGuid guid) { value = std::move(guid); }
    void Clear() { value = StringyGuid{}; }
    /// The held GUID is not the empty GUID.
    bool IsValidGuid() const { return !value.ToGuid().IsEmpty(); }

    /// False (logged, and reported to MediaIssues) for an empty GUID that is required.
    bool IsValid(const std::string& context) override;
    Json Save() const override;

protected:
    void LoadInternal(const Json& token, bool) override;

private:
    bool isRequired_ = true;
};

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

/// A float kept within 0..1; JSON as FloatValue, clamped on load.
class NormalizedValue : public ZestLib::ValueBase {
public:
    float value = 0;

    void SetValue(float v) {
        value = v;
        ClampValue();
    }
    void AdjustByIncrement(float increment) {
        value += increment;
        ClampValue();
    }
    void AdjustByFactor(float factor) {
        value *= factor;
        ClampValue();
    }
    /// Raises the value to at least min.
    void SetMinumum(float min);
    void ClampValue();

    bool IsValid(const std::string&) override { return true; }
    ZestLib::Json Save() const override { return ZestLib::ValueJson::FromSingle(value); }

protected:
    void LoadInternal(const ZestLib::Json& token, bool) override {
        value = ZestLib::FloatValue::FromToken(token);
        ClampValue();
    }
};
