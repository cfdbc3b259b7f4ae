// NormalizedValue: a float value kind kept within 0..1.
#pragma once

#include "foundation/values/FloatValue.h"
#include "foundation/values/ValueBase.h"

#include <string>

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
