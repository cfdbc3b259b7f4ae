/*
 * Resolves a name on a registered type to a field, property or method, and reads or writes through
 * what it found. Each FromMember returns nullptr when the node kind or the name does not fit.
 * Lookup happens only there; gets and sets use the stored member or method.
 */
#include "scripting/bindpath/MemberBinds.h"

#include "foundation/helpers/Errors.h"
#include "foundation/helpers/TypeUtility.h"

#include <vector>

namespace ZestLib {

using engine::reflect::Type;
using engine::reflect::Value;

Value MemberBind::GetValue(const Value& instance) const {
    if (instance.IsNone()) return {};
    return member_->Get(instance);
}

void MemberBind::SetValue(Value& instance, const Value& value) const { member_->Set(instance, value); }

BindPtr FieldBind::FromMember(const Type* type, const Expression& expression, const Type*) {
    if (!type || expression.Kind() != ExpressionKind::Identifier) return nullptr;
    const auto* field = type->FindField(static_cast<const IdentifierExpression&>(expression).identifier);
    return field ? std::make_shared<FieldBind>(field) : nullptr;
}

BindPtr PropertyBind::FromMember(const Type* type, const Expression& expression, const Type*) {
    if (!type || expression.Kind() != ExpressionKind::Identifier) return nullptr;
    const auto* property = type->FindProperty(static_cast<const IdentifierExpression&>(expression).identifier);
    return property ? std::make_shared<PropertyBind>(property) : nullptr;
}

BindPtr MethodBind::FromMember(const Type* type, const Expression& expression, const Type* hint) {
    if (!type || expression.Kind() != ExpressionKind::Invoke) return nullptr;
    const auto& call = static_cast<const InvokeExpression&>(expression);
    const engine::reflect::Method* written = nullptr;
    // Without written types this search is skipped, and `written` stays null.
    if (!call.argumentTypes.empty()) {
        std::vector<const Type*> argumentTypes;
        for (const auto& name : call.argumentTypes) {
            const Type* t = TypeUtility::GetTypeByName(name);
            // An unknown type name throws, unlike an unknown method name, which gives nullptr.
            if (!t) throw ArgumentNullError("types");
            argumentTypes.push_back(t);
        }
        written = type->FindMethod(call.methodName, argumentTypes);
    }
    // A hint's lookup replaces the written types' match even when it finds nothing.
    const engine::reflect::Method* method = hint ? type->FindMethodWithParameter(call.methodName, hint) : written;
    // With a hint of type T, a method taking one T is tried first; if there is none, the overload
    // without parameters is taken, which can still serve a get.
    if (!method) method = type->FindMethodWithoutParameters(call.methodName);
    if (!method) return nullptr;
    // The bind holds its own Method rather than a pointer, so this case and the instantiated one
    // below, whose Method is made on the spot, are stored alike.
    if (call.typeArgument.empty()) return std::make_shared<MethodBind>(*method);
    const Type* typeArgument = TypeUtility::GetTypeByName(call.typeArgument);
    if (!typeArgument) throw engine::reflect::ArgumentError("Invalid type argument given for binding expression (" + call.ToString() + ").");
    if (!method->IsGeneric())
        throw engine::reflect::NotSupportedError(type->FullName() + "." + call.methodName + " takes no type argument");
    return std::make_shared<MethodBind>(method->instantiate(typeArgument));
}

// The empty argument list makes this the getter form of the call; SetValue passes exactly one
// argument.
Value MethodBind::GetValue(const Value& instance) const { return method_.Invoke(instance, {}); }

void MethodBind::SetValue(Value& instance, const Value& value) const {
    const Value args[] = {value};
    method_.Invoke(instance, args);
}

} // namespace ZestLib
