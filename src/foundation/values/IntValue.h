// IntValue: the 32-bit integer value kind.
#pragma once

#include "foundation/values/ValueBase.h"

#include <cstdint>
#include <string>

namespace ZestLib {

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

} // namespace ZestLib
