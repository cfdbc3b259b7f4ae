/*
 * Turns binding text into getter and setter binds by asking a table of factories in slot order. A
 * statement is parsed, each half is resolved by InternalGetBind and passed through
 * FieldPathBind::Compile, and the finished Binder only forwards reads, writes and type queries.
 * The table is shared by the whole process: EnsureBindTypes fills the default slots and static
 * registrations fill others through InstallBindType.
 */
#include "scripting/bindpath/Binder.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "scripting/bindpath/BindingParser.h"
#include "scripting/bindpath/ElementBinds.h"
#include "scripting/bindpath/FieldPathBind.h"
#include "scripting/bindpath/MemberBinds.h"
#include "scripting/bindpath/QualifiedBinds.h"

namespace ZestLib {

namespace reflect = engine::reflect;
using engine::reflect::Value;

namespace {

// A function-local static is built on first use, so registrations in other source files may run in
// any order during static initialization. The empty braces set every slot to null, which means no
// factory.
Binder::FactoryList& Factories() {
    static Binder::FactoryList list{};
    return list;
}

Binder::Factory& SlotOf(BindSlot slot) { return Factories()[static_cast<std::size_t>(slot)]; }

// A component is named after its owner. A null object fails both casts and gives an empty name, so
// callers need not test the context.
std::string NameOf(const engine::Object* o) {
    if (auto* so = dynamic_cast<const engine::SceneObject*>(o)) return so->Name();
    if (auto* c = dynamic_cast<const engine::Component*>(o)) return c->Owner() ? c->Owner()->Name() : std::string();
    return {};
}

} // namespace

void Binder::EnsureBindTypes() {
    // The List slot doubles as the mark that the defaults are in place, so later calls return at
    // once.
    if (SlotOf(BindSlot::List)) return;
    SlotOf(BindSlot::List) = &ListBind::FromMember;
    SlotOf(BindSlot::GetComponent) = &GetComponentBind::FromMember;
    SlotOf(BindSlot::Submember) = &SubmemberBind::FromMember;
    SlotOf(BindSlot::ValueMember) = &ValueMemberBind::FromMember;
    SlotOf(BindSlot::Field) = &FieldBind::FromMember;
    SlotOf(BindSlot::Property) = &PropertyBind::FromMember;
    SlotOf(BindSlot::Method) = &MethodBind::FromMember;
    SlotOf(BindSlot::Identity) = &IdentityBind::FromMember;
}

const Binder::FactoryList& Binder::BindTypes() {
    EnsureBindTypes();
    return Factories();
}

void Binder::InstallBindType(BindSlot slot, Factory factory) {
    // The defaults must go in first. Otherwise a later EnsureBindTypes would overwrite a factory
    // installed in one of the default slots.
    EnsureBindTypes();
    SlotOf(slot) = factory;
}

Binder Binder::FromBindingStatement(const Value& source, std::string_view statementText, const reflect::Type* hintType,
                                    const engine::Object* logContext) {
    const BindingStatement statement = BindingParser(statementText).ParseBindingStatement();
    const reflect::Type* type = source.GetType();
    // Without a setter part one bind serves both directions: "hp" and "hp/" give the same result.
    // The getter can be dereferenced here because the parser throws when both parts are absent.
    if (!statement.setter) {
        BindPtr bind = FieldPathBind::Compile(InternalGetBind(type, *statement.getter, hintType, logContext));
        return Binder(type, bind, bind);
    }
    BindPtr getter = statement.getter ? FieldPathBind::Compile(InternalGetBind(type, *statement.getter, hintType, logContext)) : nullptr;
    // The caller's hint wins. Without one, the setter is resolved with the type the getter reports
    // for this source, so in "level/SetLevel" the type of level helps to pick SetLevel.
    const reflect::Type* setterHint = hintType ? hintType : getter ? getter->TypeOfGetter(source) : nullptr;
    BindPtr setter = FieldPathBind::Compile(InternalGetBind(type, *statement.setter, setterHint, logContext));
    return Binder(type, std::move(getter), std::move(setter));
}

BindPtr Binder::GetBind(const reflect::Type* type, std::string_view text, const reflect::Type* hintType) {
    const ExpressionPtr expression = BindingParser(text).ParseExpression();
    return FieldPathBind::Compile(GetBind(type, *expression, hintType));
}

BindPtr Binder::GetBind(const reflect::Type* type, const Expression& expression, const reflect::Type* hintType, const engine::Object*) {
    return InternalGetBind(type, expression, hintType, nullptr);
}

BindPtr Binder::InternalGetBind(const reflect::Type* type, const Expression& expression, const reflect::Type* hintType, const engine::Object* logContext) {
    // A null result means the factory declines and the next one is asked. Slot order is therefore
    // precedence: a name goes to Field and Property before Animator, which accepts any identifier
    // on an animator type.
    for (Factory factory : BindTypes())
        if (factory)
            if (BindPtr bind = factory(type, expression, hintType)) return bind;
    engine::Debug::LogError("Binding Error on " + NameOf(logContext) + ": Can't bind expression " + expression.ToString() + " to " +
                                (type ? type->FullName() : std::string()) + ".",
                            logContext);
    return nullptr;
}

Value Binder::GetValue(const Value& instance) const { return getter_ ? getter_->GetValue(instance) : Value(); }

void Binder::SetValue(Value& instance, const Value& value) const {
    if (setter_) setter_->SetValue(instance, value);
}

const reflect::Type* Binder::TypeOfGetter(const Value& instance) const {
    if (getter_)
        if (const reflect::Type* t = getter_->TypeOfGetter(instance)) return t;
    // The setter is asked for its getter type, not its setter type, so a binder without a usable
    // getter can still report what would be read.
    return setter_ ? setter_->TypeOfGetter(instance) : nullptr;
}

const reflect::Type* Binder::TypeOfSetter(const Value& instance) const {
    if (setter_)
        if (const reflect::Type* t = setter_->TypeOfSetter(instance)) return t;
    return getter_ ? getter_->TypeOfSetter(instance) : nullptr;
}

// One initialized bind is enough, but a null type makes the binder uninitialized whatever its
// binds are. The flag tests the members because the parameters have been moved from by then.
Binder::Binder(const reflect::Type* type, BindPtr getter, BindPtr setter)
    : type_(type), getter_(std::move(getter)), setter_(std::move(setter)),
      initialized_(type_ && ((getter_ && getter_->IsInitialized()) || (setter_ && setter_->IsInitialized()))) {}

} // namespace ZestLib
