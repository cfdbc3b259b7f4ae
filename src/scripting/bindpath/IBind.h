// IBind: a resolved accessor of one member path on instances of one type.
#pragma once

#include "engine/reflect/Type.h"
#include "engine/reflect/Value.h"

#include <memory>

namespace ZestLib {

/// Binds are made once per runtime type and then only read and written through, so a per-frame use does no
/// lookup by name. A None instance stands for "no instance".
class IBind {
public:
    virtual ~IBind() = default;
    /// The member's value on `instance`.
    virtual engine::reflect::Value GetValue(const engine::reflect::Value& instance) const = 0;
    /// Writes the member on `instance`; a struct instance is changed in place (the caller's copy).
    virtual void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const = 0;
    /// The type of the value read; without an instance, what the bind knows of it without one.
    virtual const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value& instance) const = 0;
    /// The type the member accepts.
    virtual const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value& instance) const = 0;
    virtual bool IsInitialized() const = 0;
};

using BindPtr = std::shared_ptr<const IBind>;

} // namespace ZestLib
