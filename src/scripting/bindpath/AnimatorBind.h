// AnimatorBind: a parameter of an animator component, read and written by its kind.
#pragma once

#include "scripting/bindpath/Expressions.h"
#include "scripting/bindpath/IBind.h"

#include "engine/animation/AnimatorController.h"
#include "engine/core/Object.h"

#include <optional>
#include <string>

namespace engine {
class Animator;
}

namespace ZestLib {

/// The parameter's kind is looked up again whenever the bind meets another animator. A public member of
/// the animator with the parameter's name is bound instead: fields and properties come first.
class AnimatorBind final : public IBind {
public:
    explicit AnimatorBind(std::string parameter);
    /// Takes a name on an animator type.
    static BindPtr FromMember(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);

    /// By kind: the float, integer or boolean value; a trigger always reads false; none without the parameter.
    engine::reflect::Value GetValue(const engine::reflect::Value& instance) const override;
    /// Only a value of the parameter's own kind is written; a trigger is set by true and reset by anything else.
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const override;
    const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value& instance) const override;
    const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value& instance) const override { return TypeOfGetter(instance); }
    bool IsInitialized() const override { return true; }

private:
    using Kind = engine::AnimatorControllerParameterType;
    /// The animator the instance is, with the parameter's kind read for it; null for anything else.
    engine::Animator* EnsureAnimator(const engine::reflect::Value& instance) const;

    std::string parameter_;
    int id_;
    mutable engine::ObjectId instance_;
    mutable std::optional<Kind> type_;
};

} // namespace ZestLib
