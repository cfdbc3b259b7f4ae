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

    /// A typed form of ConvertToTarget for per-frame copies between fields: the type it makes from a field
    /// of type `from`, or null when it has none for that type (the Value form serves then).
    virtual const engine::reflect::Type* FieldTargetType(const engine::reflect::Type* /*from*/) const { return nullptr; }
    /// Reads a field of type `fromType` and writes one of the type FieldTargetType named; gives exactly what
    /// ConvertToTarget gives, side effects included.
    virtual void ConvertFieldToTarget(const void* /*from*/, const engine::reflect::Type* /*fromType*/, void* /*to*/) {}
};

} // namespace ZestLib
