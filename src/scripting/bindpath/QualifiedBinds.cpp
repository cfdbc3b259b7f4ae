/*
 * Evaluates a two-part binding path by chaining two binds: the parent reads the left value from
 * the instance, and the child reads or writes on that value. Both FromMember functions go through
 * Make, which accepts or refuses the left part by whether its declared type is a value type, so at
 * most one of the two classes fits a path. Reads share one route; the classes differ in how a
 * write gets back to the instance.
 */
#include "scripting/bindpath/QualifiedBinds.h"

#include "scripting/bindpath/Binder.h"
#include "scripting/bindpath/MemberBinds.h"

namespace ZestLib {

using engine::reflect::Kind;
using engine::reflect::Type;
using engine::reflect::Value;

Value QualifiedBind::ParentValue(const Value& instance) const {
    if (!child_ || instance.IsNone()) return {};
    return parent_->GetValue(instance);
}

Value QualifiedBind::GetValue(const Value& instance) const {
    Value parent = ParentValue(instance);
    return parent.IsNone() ? Value() : child_->GetValue(parent);
}

const Type* QualifiedBind::TypeOfGetter(const Value& instance) const {
    // The child is asked even when the parent value is none, so a type can be obtained without an
    // instance.
    return child_ ? child_->TypeOfGetter(ParentValue(instance)) : nullptr;
}

const Type* QualifiedBind::TypeOfSetter(const Value& instance) const {
    return child_ ? child_->TypeOfSetter(ParentValue(instance)) : nullptr;
}

template <class Bind>
BindPtr QualifiedBind::Make(const Type* type, const Expression& expression, const Type* hint, bool valueType) {
    if (expression.Kind() != ExpressionKind::Qualified) return nullptr;
    const auto& path = static_cast<const QualifiedExpression&>(expression);
    // The hint is kept for the right part, which yields the value of the whole path.
    BindPtr parent = Binder::GetBind(type, *path.left, nullptr);
    if (!parent) return nullptr;
    // No instance exists at bind time, so the empty value asks for the declared type.
    const Type* parentType = parent->TypeOfGetter({});
    if (!parentType || parentType->IsValueType() != valueType) return nullptr;
    // An unresolved right part still makes the bind, uninitialised.
    BindPtr child = Binder::GetBind(parentType, *path.right, hint);
    return std::make_shared<Bind>(std::move(parent), std::move(child));
}

SubmemberBind::SubmemberBind(BindPtr parent, BindPtr child) : QualifiedBind(std::move(parent), std::move(child)) {
    // The parent must not be null here; Make returns before construction when the left part does
    // not resolve.
    const Type* parentType = parent_->TypeOfGetter({});
    const auto* member = dynamic_cast<const MemberBind*>(parent_.get());
    writeBack_ = parentType && (parentType->GetKind() == Kind::List || parentType->GetKind() == Kind::Dictionary) && member &&
                 member->CanWrite();
}

BindPtr SubmemberBind::FromMember(const Type* type, const Expression& expression, const Type* hint) {
    return Make<SubmemberBind>(type, expression, hint, false);
}

void SubmemberBind::SetValue(Value& instance, const Value& value) const {
    Value parent = ParentValue(instance);
    // This also covers a missing child, because ParentValue gives none without one, so child_ is
    // not dereferenced when null.
    if (parent.IsNone()) return;
    child_->SetValue(parent, value);
    if (writeBack_) parent_->SetValue(instance, parent);
}

BindPtr ValueMemberBind::FromMember(const Type* type, const Expression& expression, const Type* hint) {
    return Make<ValueMemberBind>(type, expression, hint, true);
}

void ValueMemberBind::SetValue(Value& instance, const Value& value) const {
    Value copy = ParentValue(instance);
    if (copy.IsNone()) return;
    child_->SetValue(copy, value);
    // For a path like "pos.x", the child changes x in the copy only; without this step the
    // instance would keep its old pos.
    parent_->SetValue(instance, copy);
}

} // namespace ZestLib
