/*
 * Calls a registered extension operation as though it were a method of the bound value. FromMember
 * looks the operation up once; gets and sets then pass the instance as the first argument, with an
 * empty Value as the receiver.
 */
#include "scripting/bindpath/ExtensionMethodBind.h"

#include "scripting/bindpath/Binder.h"

#include "foundation/helpers/TypeUtility.h"

namespace ZestLib {

using engine::reflect::Type;
using engine::reflect::Value;

namespace {
// The comma expression yields a bool, so the install call runs as part of static initialisation.
[[maybe_unused]] const bool installed = (Binder::InstallBindType(BindSlot::ExtensionMethod, &ExtensionMethodBind::FromMember), true);
}

BindPtr ExtensionMethodBind::FromMember(const Type* type, const Expression& expression, const Type*) {
    if (!type || expression.Kind() != ExpressionKind::Invoke) return nullptr;
    const auto* op = TypeExtensions::GetExtensionMethod(type, static_cast<const InvokeExpression&>(expression).methodName);
    return op ? std::make_shared<ExtensionMethodBind>(op) : nullptr;
}

Value ExtensionMethodBind::GetValue(const Value& instance) const {
    const Value args[] = {instance};
    return op_->method.Invoke(Value(), args);
}

void ExtensionMethodBind::SetValue(Value& instance, const Value& value) const {
    const Value args[] = {instance, value};
    op_->method.Invoke(Value(), args);
}

const Type* ExtensionMethodBind::TypeOfSetter(const Value&) const {
    // Index 0 is the instance, so the written value's type sits at index 1.
    const auto& parameters = op_->method.parameters;
    return parameters.size() < 2 ? nullptr : parameters[1];
}

} // namespace ZestLib
