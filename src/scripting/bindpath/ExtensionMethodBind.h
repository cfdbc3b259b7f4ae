// ExtensionMethodBind: a registered extension operation called like a method of the bound value.
#pragma once

#include "scripting/bindpath/Expressions.h"
#include "scripting/bindpath/IBind.h"

namespace ZestLib {

/// Reached only when the type has no method of that name: the method bind comes first.
class ExtensionMethodBind final : public IBind {
public:
    explicit ExtensionMethodBind(const engine::reflect::ExtensionOp* op) : op_(op) {}
    /// The first extension operation of the call's name whose first parameter accepts the type; the
    /// call's type argument and argument types are not used.
    static BindPtr FromMember(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);

    /// The operation called with the instance alone.
    engine::reflect::Value GetValue(const engine::reflect::Value& instance) const override;
    /// The operation called with the instance and the value.
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const override;
    const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value&) const override { return op_->method.returnType; }
    /// The second parameter's type; none for an operation of one parameter.
    const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value&) const override;
    bool IsInitialized() const override { return op_ != nullptr; }

private:
    const engine::reflect::ExtensionOp* op_; // the registry's entries live for the process
};

} // namespace ZestLib
