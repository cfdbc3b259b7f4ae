/*
 * Puts off resolving a path until a value is at hand. FromMember only stores the inner node and
 * the hint, and every access goes through GetBinding, which asks the binder for a bind on the
 * value's runtime type and keeps it until another type comes.
 */
#include "scripting/bindpath/DynamicBind.h"

#include "scripting/bindpath/Binder.h"

namespace ZestLib {

using engine::reflect::Type;
using engine::reflect::Value;

namespace {
[[maybe_unused]] const bool installed = (Binder::InstallBindType(BindSlot::Dynamic, &DynamicBind::FromMember), true);
}

BindPtr DynamicBind::FromMember(const Type*, const Expression& expression, const Type* hint) {
    if (expression.Kind() != ExpressionKind::Dynamic) return nullptr;
    return std::make_shared<DynamicBind>(static_cast<const DynamicExpression&>(expression).expression, hint);
}

bool DynamicBind::GetBinding(const Value& instance) const {
    // Returning before the cache is touched keeps the last bind for the next real value.
    if (instance.IsNone()) return false;
    const Type* type = instance.GetType();
    // A failed lookup is kept as a null bind, so the same type is not tried or logged again. Only
    // one type is remembered: values of types A, B, A cause three lookups.
    if (type == instanceType_) return bind_ != nullptr;
    instanceType_ = type;
    bind_ = Binder::InternalGetBind(type, *innerExpression_, hintType_, nullptr);
    return bind_ != nullptr;
}

Value DynamicBind::GetValue(const Value& instance) const { return GetBinding(instance) ? bind_->GetValue(instance) : Value(); }

void DynamicBind::SetValue(Value& instance, const Value& value) const {
    if (GetBinding(instance)) bind_->SetValue(instance, value);
}

const Type* DynamicBind::TypeOfGetter(const Value& instance) const { return GetBinding(instance) ? bind_->TypeOfGetter(instance) : nullptr; }

const Type* DynamicBind::TypeOfSetter(const Value& instance) const { return GetBinding(instance) ? bind_->TypeOfSetter(instance) : nullptr; }

} // namespace ZestLib
