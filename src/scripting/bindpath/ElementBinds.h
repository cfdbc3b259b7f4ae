// Binds of a list element, of a component on the same scene object, and of the object itself.
#pragma once

#include "scripting/bindpath/Expressions.h"
#include "scripting/bindpath/IBind.h"

#include <string>

namespace ZestLib {

/// Element `index` of a list; an index outside the list is an argument error.
class ListBind final : public IBind {
public:
    ListBind(std::int32_t index, const engine::reflect::Type* hintType) : index_(index), hintType_(hintType) {}
    /// Takes an index node on a list type; the element type is the hint, else the list's own.
    static BindPtr FromMember(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);

    engine::reflect::Value GetValue(const engine::reflect::Value& instance) const override;
    /// Throws ArgumentError for a value the list's elements cannot hold.
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const override;
    const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value& instance) const override;
    const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value& instance) const override { return TypeOfGetter(instance); }
    bool IsInitialized() const override { return true; }

private:
    engine::reflect::ValueList& Checked(const engine::reflect::Value& instance) const;

    std::int32_t index_;
    const engine::reflect::Type* hintType_;
};

/// The component of the named type on the instance's scene object (the instance itself when it is one).
class GetComponentBind final : public IBind {
public:
    explicit GetComponentBind(std::string typeExpression);
    static BindPtr FromMember(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);

    /// None when there is no such component or the instance is neither a scene object nor a component.
    engine::reflect::Value GetValue(const engine::reflect::Value& instance) const override;
    /// Throws NotSupportedError.
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const override;
    const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value&) const override { return type_; }
    const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value&) const override;
    bool IsInitialized() const override { return !typeExpression_.empty(); }

private:
    std::string typeExpression_;
    const engine::reflect::Type* type_; // resolved once: the registry is complete before scenes load
};

/// The instance itself; read only.
class IdentityBind final : public IBind {
public:
    static BindPtr FromMember(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);

    engine::reflect::Value GetValue(const engine::reflect::Value& instance) const override { return instance; }
    /// Throws NotSupportedError.
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const override;
    const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value& instance) const override { return instance.GetType(); }
    const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value&) const override { return nullptr; }
    bool IsInitialized() const override { return true; }
};

} // namespace ZestLib
