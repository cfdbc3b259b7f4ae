/*
 * Binds a bare name on an animator type to the animator parameter of that name. The factory enters
 * the binder's table during static initialization. Every read, write and type query then goes
 * through EnsureAnimator, which remembers the parameter's kind for the animator seen last, and
 * switches on that kind. That memory is mutable, so even a const read can change the bind.
 */
#include "scripting/bindpath/AnimatorBind.h"

#include "scripting/bindpath/Binder.h"

#include "engine/animation/Animator.h"
#include "engine/reflect/TypeOf.h"

namespace ZestLib {

using engine::reflect::Type;
using engine::reflect::Value;
using engine::reflect::ValueKind;

namespace {
// The comma expression yields true, so initializing a namespace-scope constant is enough to run
// the registration before main code uses the binder.
[[maybe_unused]] const bool installed = (Binder::InstallBindType(BindSlot::Animator, &AnimatorBind::FromMember), true);
}

// The hash reads parameter_, not the moved-from argument. This relies on parameter_ being declared
// before id_ in the class.
AnimatorBind::AnimatorBind(std::string parameter) : parameter_(std::move(parameter)), id_(engine::StringToHash(parameter_)) {}

BindPtr AnimatorBind::FromMember(const Type* type, const Expression& expression, const Type*) {
    if (!type || expression.Kind() != ExpressionKind::Identifier) return nullptr;
    // Whether the parameter exists is not checked here, since only a type is known. Any identifier
    // on an animator type is accepted, and a missing parameter shows up later as a read of none.
    if (!engine::reflect::TypeOf<engine::Animator>()->IsAssignableFrom(type)) return nullptr;
    return std::make_shared<AnimatorBind>(static_cast<const IdentifierExpression&>(expression).identifier);
}

engine::Animator* AnimatorBind::EnsureAnimator(const Value& instance) const {
    if (instance.Kind() != ValueKind::Object) return nullptr;
    auto* animator = dynamic_cast<engine::Animator*>(instance.AsObject());
    if (!animator) return nullptr;
    // A failed search is remembered too: type_ stays empty and the parameters are not searched
    // again until an animator with another id arrives.
    if (animator->Id() != instance_) {
        instance_ = animator->Id();
        type_.reset();
        for (const auto& p : animator->Parameters())
            if (p.name == parameter_) {
                type_ = p.type;
                break;
            }
    }
    return animator;
}

Value AnimatorBind::GetValue(const Value& instance) const {
    engine::Animator* animator = EnsureAnimator(instance);
    if (!animator || !type_) return {};
    switch (*type_) {
    case Kind::Float: return Value(animator->GetFloat(id_));
    case Kind::Int: return Value(static_cast<std::int32_t>(animator->GetInteger(id_)));
    case Kind::Bool: return Value(animator->GetBool(id_));
    case Kind::Trigger: return Value(false);
    }
    return {};
}

void AnimatorBind::SetValue(Value& instance, const Value& value) const {
    engine::Animator* animator = EnsureAnimator(instance);
    if (!animator || !type_) return;
    switch (*type_) {
    case Kind::Float:
        // No conversion takes place: an Int32 1 given to a float parameter leaves it as it was.
        if (value.Kind() == ValueKind::Float) animator->SetFloat(id_, value.AsFloat());
        break;
    case Kind::Int:
        if (value.Kind() == ValueKind::Int32) animator->SetInteger(id_, value.AsInt32());
        break;
    case Kind::Bool:
        if (value.Kind() == ValueKind::Bool) animator->SetBool(id_, value.AsBool());
        break;
    case Kind::Trigger:
        if (value.Kind() == ValueKind::Bool && value.AsBool()) animator->SetTrigger(id_);
        else animator->ResetTrigger(id_);
        break;
    }
}

const Type* AnimatorBind::TypeOfGetter(const Value& instance) const {
    if (!EnsureAnimator(instance) || !type_) return nullptr;
    const auto& builtins = engine::reflect::Registry::Builtins();
    switch (*type_) {
    case Kind::Float: return builtins.single;
    case Kind::Int: return builtins.int32;
    case Kind::Bool:
    case Kind::Trigger: return builtins.boolean;
    }
    return nullptr;
}

} // namespace ZestLib
