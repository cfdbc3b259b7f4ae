#include "scripting/bindpath/FieldPathBind.h"

#include "scripting/bindpath/MemberBinds.h"
#include "scripting/bindpath/QualifiedBinds.h"

namespace ZestLib {

using engine::reflect::Kind;
using engine::reflect::Member;
using engine::reflect::Type;
using engine::reflect::Value;

namespace {

const Member* FieldOf(const IBind* bind) {
    const auto* field = dynamic_cast<const FieldBind*>(bind);
    const Member* m = field ? field->GetMember() : nullptr;
    return m && !m->isStatic && m->address ? m : nullptr;
}

// Flattens "a.b.c" (nested to the right) into its fields; false when a part is anything but a field
// reached in place: a by-value struct, or a shared object through its pointer.
bool Flatten(const IBind* bind, std::vector<const Member*>& fields) {
    if (const auto* path = dynamic_cast<const QualifiedBind*>(bind)) {
        if (!path->IsInitialized()) return false;
        const Member* parent = FieldOf(path->Parent().get());
        if (!parent || !parent->type) return false;
        // A shared pointer is followed to its object whether that is a class or a struct: the general bind
        // also writes into the shared object (and assigns the same pointer back).
        const Kind kind = parent->type->GetKind();
        const bool inPlace = kind == Kind::Struct || (parent->deref && kind == Kind::Class);
        if (!inPlace) return false;
        fields.push_back(parent);
        return Flatten(path->Child().get(), fields);
    }
    const Member* last = FieldOf(bind);
    if (!last || !last->load || !last->store) return false;
    fields.push_back(last);
    return true;
}

} // namespace

void* InstanceCast::Get(const Value& instance) const {
    if (instance.Kind() != engine::reflect::ValueKind::Object) return instance.InstancePointer(target_);
    engine::Object* o = instance.AsObject();
    if (!o) return nullptr;
    const std::type_info& type = typeid(*o);
    if (seen_ == &type) return reinterpret_cast<char*>(o) + offset_;
    void* p = instance.InstancePointer(target_);
    if (p) {
        seen_ = &type;
        offset_ = static_cast<char*>(p) - reinterpret_cast<char*>(o);
    }
    return p;
}

void* InstanceCast::GetMutable(Value& instance) const {
    // Only boxed structs differ between the two, and they are no objects.
    return instance.Kind() == engine::reflect::ValueKind::Object ? Get(instance) : instance.MutableInstancePointer(target_);
}

BindPtr FieldPathBind::Compile(BindPtr bind) {
    std::vector<const Member*> fields;
    if (!bind || !dynamic_cast<const QualifiedBind*>(bind.get()) || !Flatten(bind.get(), fields)) return bind;
    std::vector<Step> steps;
    const Type* on = fields.front()->declaringType;
    for (const Member* f : fields) {
        const bool cast = on != f->declaringType;
        steps.push_back({f, cast ? on : nullptr, -1, !cast && f->declaringType->GetKind() == Kind::Struct});
        on = f->type;
    }
    return std::make_shared<FieldPathBind>(std::move(bind), std::move(steps));
}

FieldPathBind::FieldPathBind(BindPtr general, std::vector<Step> steps)
    : general_(std::move(general)), root_(steps.front().field->declaringType), steps_(std::move(steps)), last_(steps_.back().field) {}

void* FieldPathBind::Walk(void* p) const {
    for (const Step& s : steps_) {
        if (s.castFrom) p = s.castFrom->CastTo(p, s.field->declaringType);
        if (s.offset >= 0) {
            p = static_cast<char*>(p) + s.offset;
        } else {
            void* field = s.field->address(p);
            if (s.fixed) s.offset = static_cast<char*>(field) - static_cast<char*>(p);
            p = field;
        }
        if (s.field->deref && !(p = s.field->deref(p))) return nullptr;
    }
    return p;
}

Value FieldPathBind::GetValue(const Value& instance) const {
    void* root = root_.Get(instance);
    if (!root) return instance.IsNone() ? Value() : general_->GetValue(instance); // a wrong instance: the general bind reports it
    const void* field = Walk(root);
    return field ? last_->load(field) : Value();
}

void FieldPathBind::SetValue(Value& instance, const Value& value) const {
    void* root = root_.GetMutable(instance);
    if (!root) {
        if (!instance.IsNone()) general_->SetValue(instance, value);
        return;
    }
    if (void* field = Walk(root)) last_->store(field, value);
}

} // namespace ZestLib
