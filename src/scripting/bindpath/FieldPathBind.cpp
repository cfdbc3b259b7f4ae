/*
 * Turns a chain of plain fields into pointer steps, so that reaching the end of a path boxes no
 * value on the way. Compile flattens a general bind into steps; GetValue and SetValue then find
 * the first field on the instance and walk from it to the last. The first complete walk measures
 * the struct offsets and folds them into hops, which later walks run instead of the steps. Those
 * offsets, the hops and the remembered object class are mutable state that const calls update.
 */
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
    // Static fields are refused because the walk needs an address inside an instance.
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
    // The last field is the one loaded and stored, so it needs both operations; the parents before
    // it need only an address.
    if (!last || !last->load || !last->store) return false;
    fields.push_back(last);
    return true;
}

} // namespace

void* InstanceCast::Get(const Value& instance) const {
    if (!instance.HoldsObject()) return instance.InstancePointer(target_);
    engine::Object* o = instance.ObjectOrNull();
    if (!o) return nullptr;
    const std::type_info& type = typeid(*o);
    // Comparing type_info addresses is enough here: a mismatch only costs the full lookup below.
    if (seen_ == &type) return reinterpret_cast<char*>(o) + offset_;
    void* p = instance.InstancePointer(target_);
    if (p) {
        // Remembered only after a successful cast, so an object of an unrelated class leaves the
        // last good offset in place.
        seen_ = &type;
        offset_ = static_cast<char*>(p) - reinterpret_cast<char*>(o);
    }
    return p;
}

void* InstanceCast::GetMutable(Value& instance) const {
    // Only boxed structs differ between the two, and they are no objects.
    return instance.HoldsObject() ? Get(instance) : instance.MutableInstancePointer(target_);
}

BindPtr FieldPathBind::Compile(BindPtr bind) {
    std::vector<const Member*> fields;
    // When Flatten fails part way, the fields gathered so far are dropped and the general bind is
    // returned unchanged.
    if (!bind || !dynamic_cast<const QualifiedBind*>(bind.get()) || !Flatten(bind.get(), fields)) return bind;
    std::vector<Step> steps;
    const Type* on = fields.front()->declaringType;
    for (const Member* f : fields) {
        // `on` is the static type the previous step arrived at. If the field is declared on
        // another type, the pointer must be cast first, and such a step is never given a fixed
        // offset.
        const bool cast = on != f->declaringType;
        steps.push_back({f, cast ? on : nullptr, -1, !cast && f->declaringType->GetKind() == Kind::Struct});
        on = f->type;
    }
    return std::make_shared<FieldPathBind>(std::move(bind), std::move(steps));
}

// The initialisers depend on the members' declaration order: root_ reads the parameter before it
// is moved from, while last_ and firstDeref_ read the steps_ member after the move.
FieldPathBind::FieldPathBind(BindPtr general, std::vector<Step> steps)
    : general_(std::move(general)), root_(steps.front().field->declaringType), steps_(std::move(steps)), last_(steps_.back().field),
      firstDeref_(steps_.front().field->deref) {}

void* FieldPathBind::Walk(void* root) const { return WalkFrom(steps_.front().field->address(root)); }

void* FieldPathBind::RunStep(const Step& s, void* p) {
    if (s.castFrom) p = s.castFrom->CastTo(p, s.field->declaringType);
    return s.field->address(p);
}

void* FieldPathBind::WalkSteps(void* p) const {
    // The loop starts at the second step, so the first field's own pointer has to be followed
    // here.
    if (firstDeref_ && !(p = firstDeref_(p))) return nullptr;
    for (auto s = steps_.begin() + 1; s != steps_.end(); ++s) {
        if (s->castFrom) p = s->castFrom->CastTo(p, s->field->declaringType);
        if (s->offset >= 0) {
            p = static_cast<char*>(p) + s->offset;
        } else {
            void* field = s->field->address(p);
            if (s->fixed) s->offset = static_cast<char*>(field) - static_cast<char*>(p);
            p = field;
        }
        if (s->field->deref && !(p = s->field->deref(p))) return nullptr;
    }
    Fold();
    return p;
}

// Sums neighbouring struct offsets until a pointer must be followed. Offsets 8 and 4, the second
// with a deref, become one hop of 12 that ends in that deref; a following offset of 16 opens a new
// hop. hops_ is assigned only at the end, because WalkFrom takes a non-empty list as complete.
void FieldPathBind::Fold() const {
    std::vector<Hop> hops;
    bool open = false; // the last hop still takes offsets
    for (auto s = steps_.begin() + 1; s != steps_.end(); ++s) {
        if (s->fixed && s->offset < 0) return; // not reached yet: an empty pointer ended the walk before it
        if (!s->fixed) {
            hops.push_back({0, s->field->deref, &*s});
            open = false;
        } else {
            if (!open) hops.push_back({0, nullptr, nullptr});
            hops.back().offset += s->offset;
            hops.back().deref = s->field->deref;
            open = !s->field->deref;
        }
    }
    hops_ = std::move(hops);
}

void* FieldPathBind::FindFirstField(engine::Object* object) const {
    const std::type_info& type = typeid(*object);
    void* root = root_.Get(Value::FromObject(object));
    if (!root) return nullptr;
    void* first = steps_.front().field->address(root);
    // Class and offset are set together, and only once the root was found, since FirstFieldOf
    // trusts the offset as soon as the class matches.
    objectClass_ = &type;
    firstField_ = static_cast<char*>(first) - reinterpret_cast<char*>(object);
    return first;
}

void* FieldPathBind::FirstFieldOfValue(const Value& instance) const {
    void* root = root_.Get(instance);
    return root ? steps_.front().field->address(root) : nullptr;
}

void* FieldPathBind::MutableFirstFieldOfValue(Value& instance) const {
    void* root = root_.GetMutable(instance);
    return root ? steps_.front().field->address(root) : nullptr;
}

Value FieldPathBind::GetValue(const Value& instance) const {
    void* first = FirstField(instance);
    if (!first) return instance.IsNone() ? Value() : general_->GetValue(instance); // a wrong instance: the general bind reports it
    const void* field = WalkFrom(first);
    return field ? last_->load(field) : Value();
}

void FieldPathBind::SetValue(Value& instance, const Value& value) const {
    void* first = MutableFirstField(instance);
    if (!first) {
        if (!instance.IsNone()) general_->SetValue(instance, value);
        return;
    }
    // An empty shared pointer on the way leaves nothing to store into, so the write has no effect.
    if (void* field = WalkFrom(first)) last_->store(field, value);
}

FieldAddress FieldAddress::Of(const IBind* bind) {
    FieldAddress at;
    if (const auto* path = dynamic_cast<const FieldPathBind*>(bind)) {
        at.path_ = path;
        at.last_ = path->Last();
    } else if (const auto* member = dynamic_cast<const MemberBind*>(bind)) {
        const Member* m = member->GetMember();
        // Returning `at` with last_ still null is what makes the result test false.
        if (!m || m->isStatic || !m->address || !m->assign) return at;
        at.last_ = m;
        at.cast_ = InstanceCast(m->declaringType);
    }
    return at;
}

} // namespace ZestLib
