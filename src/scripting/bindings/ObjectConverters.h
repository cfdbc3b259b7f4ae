// The object converters: a point into world space, object identity, and a call through a method.
#pragma once

#include "scripting/bindings/BindingConverter.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/reflect/Type.h"

#include <string>

namespace ZestLib {

class ConvertWorldPoint : public BindingConverter {
public:
    engine::Vector3 offset;
    Value ConvertToTarget(const Value& input) override;
    /// The inverse of the way there: the offset is taken off before the point goes back to local space.
    Value ConvertToSource(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;
};

class ConvertIsSourceMatch : public BindingConverter {
public:
    engine::Ref<engine::Object> otherSource;
    std::string otherSourceMemberName;
    /// Identity, not equality: values that are not references are never the same object.
    static bool SameObject(const Value& a, const Value& b);
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;

private:
    // The member found on that type under that name, kept so that a per-frame conversion looks no name up.
    const engine::reflect::Type* memberType_ = nullptr;
    std::string memberName_;
    const engine::reflect::Member* member_ = nullptr;
};

class ConvertThroughMethod : public BindingConverter {
public:
    engine::Ref<engine::Object> methodObject;
    std::string methodName;
    Value ConvertToTarget(const Value& input) override;
    const engine::reflect::Type* TargetHintType() const override;

private:
    /// Looked up again only when the object or the name changes.
    const engine::reflect::Method* Resolve() const;
    mutable const engine::reflect::Method* method_ = nullptr;
    // By id, not address: a freed object's address can come back as another object.
    mutable engine::ObjectId resolvedObject_;
    mutable std::string resolvedName_;
    mutable bool resolved_ = false;
};

} // namespace ZestLib
