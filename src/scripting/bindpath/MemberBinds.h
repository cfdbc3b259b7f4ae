// Binds of a named field, property or method of a registered type.
#pragma once

#include "scripting/bindpath/IBind.h"
#include "scripting/bindpath/Expressions.h"

namespace ZestLib {

/// A field or a property: both are registry members with a getter and an optional setter.
class MemberBind : public IBind {
public:
    explicit MemberBind(const engine::reflect::Member* member) : member_(member) {}
    /// None without an instance.
    engine::reflect::Value GetValue(const engine::reflect::Value& instance) const override;
    /// Throws NotSupportedError for a read-only member.
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const override;
    const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value&) const override { return member_->type; }
    const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value&) const override { return member_->type; }
    bool IsInitialized() const override { return member_ != nullptr; }
    bool CanWrite() const { return member_->CanWrite(); }
    const engine::reflect::Member* GetMember() const { return member_; }

private:
    const engine::reflect::Member* member_;
};

/// A public field (instance or static) of exactly the node's name.
class FieldBind final : public MemberBind {
public:
    using MemberBind::MemberBind;
    static BindPtr FromMember(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);
};

/// A public property of exactly the node's name.
class PropertyBind final : public MemberBind {
public:
    using MemberBind::MemberBind;
    static BindPtr FromMember(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);
};

/// A method called with no argument to get and with the value as its one argument to set.
class MethodBind final : public IBind {
public:
    explicit MethodBind(engine::reflect::Method method) : method_(std::move(method)) {}
    /// Lookup: the written argument types; with a hint, one parameter of the hint's type instead; when
    /// those find nothing, no parameters; when that finds nothing either, the written types' match stays.
    /// A type argument instantiates a generic method.
    static BindPtr FromMember(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);

    engine::reflect::Value GetValue(const engine::reflect::Value& instance) const override;
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const override;
    const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value&) const override { return method_.returnType; }
    const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value&) const override {
        return method_.parameters.empty() ? nullptr : method_.parameters[0];
    }
    bool IsInitialized() const override { return true; }

private:
    engine::reflect::Method method_;
};

} // namespace ZestLib
