// FloatValue: the float value kind.
#pragma once

#include "foundation/values/ValueBase.h"

#include <string>

namespace ZestLib {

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

} // namespace ZestLib
