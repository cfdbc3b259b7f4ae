// BoolValue: the boolean value kind.
#pragma once

#include "foundation/values/ValueBase.h"

#include <string>

namespace ZestLib {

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

} // namespace ZestLib
