/*
 * Implements the binds for a list index, a component looked up by type, and the identity term.
 * Each factory takes only its own expression kind and returns null for others, so the binder can
 * ask the next one. List access passes through one range check, while a component is searched for
 * anew on each read. The component and identity binds throw on any write.
 */
#include "scripting/bindpath/ElementBinds.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "foundation/helpers/Errors.h"
#include "foundation/helpers/TypeUtility.h"

namespace ZestLib {

using engine::reflect::Kind;
using engine::reflect::Type;
using engine::reflect::Value;
using engine::reflect::ValueKind;

BindPtr ListBind::FromMember(const Type* type, const Expression& expression, const Type* hint) {
    if (!type || expression.Kind() != ExpressionKind::Index || type->GetKind() != Kind::List) return nullptr;
    return std::make_shared<ListBind>(static_cast<const IndexExpression&>(expression).index, hint ? hint : type->Element());
}

engine::reflect::ValueList& ListBind::Checked(const Value& instance) const {
    auto& list = instance.AsList();
    // The size is read on every access, so a list that grows or shrinks is judged as it is now.
    // With three items, 0 to 2 pass, while 3 and -1 throw.
    if (index_ < 0 || static_cast<std::size_t>(index_) >= list.items.size())
        throw ArgumentError("Index was out of range. Must be non-negative and less than the size of the collection.", "index");
    return list;
}

Value ListBind::GetValue(const Value& instance) const { return Checked(instance).items[static_cast<std::size_t>(index_)]; }

void ListBind::SetValue(Value& instance, const Value& value) const {
    auto& list = Checked(instance);
    const Type* element = list.elementType;
    // None is accepted only when the element type is not a value type, and other values must be
    // assignable to it. A list without an element type takes anything. The test comes before the
    // store, so a refused value leaves the list unchanged.
    if (element && !(value.IsNone() ? !element->IsValueType() : element->IsAssignableFrom(value.GetType())))
        throw ArgumentError("The value is not of type " + element->FullName() + " and cannot be used in this list.", "value");
    list.items[static_cast<std::size_t>(index_)] = value;
}

const Type* ListBind::TypeOfGetter(const Value& instance) const {
    // The element type of the actual list beats the stored hint, which is the answer when there is
    // no instance or its list type names no element.
    if (const Type* t = instance.GetType(); t && t->GetKind() == Kind::List && t->Element()) return t->Element();
    return hintType_;
}

// The name is resolved once, here. If type_ is null, reads yield none.
GetComponentBind::GetComponentBind(std::string typeExpression)
    : typeExpression_(std::move(typeExpression)), type_(TypeUtility::GetTypeByName(typeExpression_)) {}

BindPtr GetComponentBind::FromMember(const Type*, const Expression& expression, const Type*) {
    if (expression.Kind() != ExpressionKind::GetComponent) return nullptr;
    return std::make_shared<GetComponentBind>(static_cast<const GetComponentExpression&>(expression).type);
}

Value GetComponentBind::GetValue(const Value& instance) const {
    if (!type_ || instance.Kind() != ValueKind::Object) return {};
    engine::Object* o = instance.AsObject();
    const engine::SceneObject* owner = dynamic_cast<engine::SceneObject*>(o);
    // The search may start from a scene object or from one of its components. In the second case
    // the owner's components are searched, so the starting component can itself be the match.
    if (!owner)
        if (auto* c = dynamic_cast<engine::Component*>(o)) owner = c->Owner();
    if (!owner) return {};
    // The first match in component order wins, and a component of a derived type counts as a
    // match.
    for (auto& c : owner->Components())
        if (type_->IsAssignableFrom(engine::reflect::Registry::RuntimeType(c.get()))) return Value::FromObject(c.get(), type_);
    return {};
}

void GetComponentBind::SetValue(Value&, const Value&) const {
    throw engine::reflect::NotSupportedError("SetValue not supported on a GetComponentBind.");
}

// The void type fits a bind whose SetValue accepts no value.
const Type* GetComponentBind::TypeOfSetter(const Value&) const { return engine::reflect::Registry::Builtins().voidType; }

BindPtr IdentityBind::FromMember(const Type*, const Expression& expression, const Type*) {
    if (expression.Kind() != ExpressionKind::Identity) return nullptr;
    return std::make_shared<IdentityBind>();
}

void IdentityBind::SetValue(Value&, const Value&) const {
    throw engine::reflect::NotSupportedError("IdentityBind does not support setting.");
}

} // namespace ZestLib
