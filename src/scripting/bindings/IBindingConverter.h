// IBindingConverter: one step of the value pipeline a binding runs between its two sides.
#pragma once

#include "engine/reflect/Type.h"
#include "engine/reflect/Value.h"

namespace ZestLib {

class IBindingConverter {
public:
    virtual ~IBindingConverter() = default;
    /// Used when copying from source to target.
    virtual engine::reflect::Value ConvertToTarget(const engine::reflect::Value& input) = 0;
    /// Used when copying from target to source; one-way converters throw NotImplementedError.
    virtual engine::reflect::Value ConvertToSource(const engine::reflect::Value& input);
    /// The type produced; a binding's last converter decides the hint for its target statement.
    virtual const engine::reflect::Type* TargetHintType() const = 0;
};

} // namespace ZestLib
