// The object converters.
#include "scripting/bindings/ObjectConverters.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"
#include "engine/transform/Transform.h"

namespace ZestLib {

using engine::reflect::NotImplementedError;
using engine::reflect::TypeOf;
using engine::reflect::ValueKind;

Value ConvertWorldPoint::ConvertToTarget(const Value& input) {
    // The offset is added after the transform, so it is measured along the world axes and is not
    // turned or scaled with the owner.
    return Owner()->GetTransform()->TransformPoint(input.AsVector3()) + offset;
}
Value ConvertWorldPoint::ConvertToSource(const Value& input) {
    return Owner()->GetTransform()->InverseTransformPoint(input.AsVector3() - offset);
}
const engine::reflect::Type* ConvertWorldPoint::TargetHintType() const { return TypeOf<engine::Vector3>(); }

// Two none values count as the same, but values of different kinds never do. Lists and
// dictionaries match by the address of their container, so two lists with equal elements are still
// different.
bool ConvertIsSourceMatch::SameObject(const Value& a, const Value& b) {
    if (a.Kind() != b.Kind()) return false;
    switch (a.Kind()) {
    case ValueKind::None: return true;
    case ValueKind::Object: return a.AsObject() == b.AsObject();
    case ValueKind::Record: return a.RecordData() == b.RecordData();
    case ValueKind::List: return &a.AsList() == &b.AsList();
    case ValueKind::Dictionary: return &a.AsDictionary() == &b.AsDictionary();
    // Numbers, booleans and texts end here and give false even when they are equal.
    default: return false;
    }
}

Value ConvertIsSourceMatch::ConvertToTarget(const Value& input) {
    const Value other = Value::FromObject(otherSource.Get());
    // With no member name, or a single dot, the other source itself is what the input is compared
    // with.
    if (otherSourceMemberName.empty() || otherSourceMemberName == ".") return SameObject(input, other);
    // Only one member deep is possible, so "a.b" throws. The lone dot has already returned above
    // and never gets here.
    if (otherSourceMemberName.find('.') != std::string::npos)
        throw NotImplementedError("A member path is not supported here: " + otherSourceMemberName);
    if (other.IsNone()) return false;
    const engine::reflect::Type* type = other.GetType();
    // The lookup is repeated only when the source's type or the member name changes. A failed
    // lookup is kept as null too, so a wrong name costs no further searches, though each
    // conversion still logs it.
    if (type != memberType_ || otherSourceMemberName != memberName_) {
        memberType_ = type;
        memberName_ = otherSourceMemberName;
        // Fields are searched before properties, so a field wins where both carry the name.
        member_ = type ? type->FindField(otherSourceMemberName) : nullptr;
        if (!member_ && type) member_ = type->FindProperty(otherSourceMemberName);
    }
    const engine::reflect::Member* member = member_;
    if (!member || !member->get) {
        engine::Debug::LogError("The Other Source did not have a member named " + otherSourceMemberName, this);
        return false;
    }
    // Only the member is cached, not its value: the getter runs at every conversion and sees the
    // source's current state.
    return SameObject(input, member->get(other));
}
const engine::reflect::Type* ConvertIsSourceMatch::TargetHintType() const { return TypeOf<bool>(); }

const engine::reflect::Method* ConvertThroughMethod::Resolve() const {
    const engine::Object* object = methodObject.Get();
    const engine::ObjectId objectId = object ? object->Id() : engine::ObjectId{};
    // The resolved_ flag makes the first call search even if the object's id and the name equal
    // the default values of the remembered ones.
    if (!resolved_ || objectId != resolvedObject_ || methodName != resolvedName_) {
        resolved_ = true;
        resolvedObject_ = objectId;
        resolvedName_ = methodName;
        // Cleared before the search, so a missing object, an empty name or an unknown method
        // leaves null and not the method found earlier.
        method_ = nullptr;
        std::string name = methodName;
        // Each "()" is cut out, so "Format()" finds the method Format. The name as typed is what
        // resolvedName_ keeps, since that is what the next call compares with.
        for (auto at = name.find("()"); at != std::string::npos; at = name.find("()")) name.erase(at, 2);
        if (object && !name.empty())
            if (const engine::reflect::Type* type = Value::FromObject(object).GetType()) method_ = type->FindMethodByName(name);
    }
    return method_;
}

Value ConvertThroughMethod::ConvertToTarget(const Value& input) {
    const engine::reflect::Method* method = Resolve();
    // A method that cannot be found is logged and gives an empty Value; it does not throw.
    if (!method) {
        engine::Debug::LogError("The Other Source did not have a member named " + methodName, this);
        return {};
    }
    Value self = Value::FromObject(methodObject.Get());
    // The input is passed as the single argument, viewed in place through the span, so it has to
    // stay alive for the length of the call.
    return method->Invoke(self, std::span<const Value>(&input, 1));
}

// Asking for the hint resolves the method as well, so this can be called before any conversion.
// When nothing is found, or the method names no return type, the hint falls back to Object.
const engine::reflect::Type* ConvertThroughMethod::TargetHintType() const {
    const engine::reflect::Method* method = Resolve();
    return method && method->returnType ? method->returnType : TypeOf<engine::Object>();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::ConvertWorldPoint) { type.Base<engine::Behaviour>().Field("offset", &ZestLib::ConvertWorldPoint::offset); }
ZS_REFLECT(ZestLib::ConvertIsSourceMatch) {
    type.Base<engine::Behaviour>().Field("otherSource", &ZestLib::ConvertIsSourceMatch::otherSource).Field("otherSourceMemberName", &ZestLib::ConvertIsSourceMatch::otherSourceMemberName);
}
ZS_REFLECT(ZestLib::ConvertThroughMethod) { type.Base<engine::Behaviour>().Field("methodObject", &ZestLib::ConvertThroughMethod::methodObject).Field("methodName", &ZestLib::ConvertThroughMethod::methodName); }
