// DynamicBind: a path resolved again on the runtime type of each value it is used on.
#pragma once

#include "scripting/bindpath/Expressions.h"
#include "scripting/bindpath/IBind.h"

namespace ZestLib {

/// Keeps the bind made for the runtime type seen last. Without an instance its types are none, so a path
/// that goes on after a dynamic term does not bind: a dynamic term ends a path.
class DynamicBind final : public IBind {
public:
    DynamicBind(ExpressionPtr innerExpression, const engine::reflect::Type* hintType)
        : innerExpression_(std::move(innerExpression)), hintType_(hintType) {}
    static BindPtr FromMember(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);

    engine::reflect::Value GetValue(const engine::reflect::Value& instance) const override;
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const override;
    const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value& instance) const override;
    const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value& instance) const override;
    bool IsInitialized() const override { return innerExpression_ != nullptr; }

private:
    /// Resolves the inner path when the instance's runtime type changed (an unresolvable path logs the
    /// binder's error line once per change); whether a bind is there for it.
    bool GetBinding(const engine::reflect::Value& instance) const;

    ExpressionPtr innerExpression_;
    const engine::reflect::Type* hintType_;
    mutable const engine::reflect::Type* instanceType_ = nullptr;
    mutable BindPtr bind_;
};

} // namespace ZestLib
