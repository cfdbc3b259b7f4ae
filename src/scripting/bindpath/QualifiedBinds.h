// Binds of a path "left.right": the right part applied to the value of the left part.
#pragma once

#include "scripting/bindpath/Expressions.h"
#include "scripting/bindpath/IBind.h"

namespace ZestLib {

/// Shared by both qualified binds: the child is read and written on the parent's value.
class QualifiedBind : public IBind {
public:
    QualifiedBind(BindPtr parent, BindPtr child) : parent_(std::move(parent)), child_(std::move(child)) {}
    /// None when the parent value is none.
    engine::reflect::Value GetValue(const engine::reflect::Value& instance) const override;
    const engine::reflect::Type* TypeOfGetter(const engine::reflect::Value& instance) const override;
    const engine::reflect::Type* TypeOfSetter(const engine::reflect::Value& instance) const override;
    bool IsInitialized() const override { return parent_ && child_; }
    const BindPtr& Parent() const { return parent_; }
    const BindPtr& Child() const { return child_; }

protected:
    /// The parent value, none unless there is a child and an instance.
    engine::reflect::Value ParentValue(const engine::reflect::Value& instance) const;
    /// Resolves the left part and, when its declared type is (or is not) a value type, the right part on
    /// that type. Null when the left part does not resolve or is of the other sort.
    template <class Bind>
    static BindPtr Make(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint,
                        bool valueType);

    BindPtr parent_;
    BindPtr child_;
};

/// The left part is a reference: the child is written on the parent's value directly. A list or a
/// dictionary read from a writable field or property is a copy, so it is written back after the change.
class SubmemberBind final : public QualifiedBind {
public:
    SubmemberBind(BindPtr parent, BindPtr child);
    static BindPtr FromMember(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const override;

private:
    bool writeBack_ = false;
};

/// The left part is a value type (a struct): the child is written on a copy, which is written back.
class ValueMemberBind final : public QualifiedBind {
public:
    using QualifiedBind::QualifiedBind;
    static BindPtr FromMember(const engine::reflect::Type* type, const Expression& expression, const engine::reflect::Type* hint);
    void SetValue(engine::reflect::Value& instance, const engine::reflect::Value& value) const override;
};

} // namespace ZestLib
