// Binding components: refresh, value copies, template items, selectors and method calls.
#include "scripting/bindings/Binding.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/TransformExtensions.h"
#include "foundation/helpers/Unicode.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace ZestLib {

using engine::reflect::Value;
using engine::reflect::ValueKind;

namespace {

// Gives the name of the error's dynamic type without its namespaces:
// engine::reflect::ArgumentError becomes ArgumentError.
std::string TypeNameOf(const std::exception& error) {
    int status = 0;
    // The demangler returns a buffer from malloc, so it is released with free. When demangling
    // fails, the raw type name is used.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), &std::free);
    // The simple name: where in the code base an error kind lives is no concern of the log reader.
    std::string full = status == 0 && name ? std::string(name.get()) : std::string(typeid(error).name());
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

const engine::reflect::Type* RuntimeTypeOf(const Value& v) { return v.IsNone() ? nullptr : v.GetType(); }

} // namespace

// ---- BindingBase

Value BindingBase::ValueOf(const engine::Ref<engine::Object>& ref, ObjectValueCache& cache) {
    // The reference is resolved before the cache is looked at, so a destroyed object gives None
    // even while the cache still holds its value.
    engine::Object* object = ref.Get();
    if (!object) return {};
    // A live object has one id: the same id names the same object, a stale one never resolves again.
    if (cache.ref.Id() != ref.Id()) {
        cache.ref = ref;
        cache.value = Value::FromObject(object);
    }
    return cache.value;
}

// The override comes first. It lets a binding read from something that is not an engine object,
// such as a plain template item, which the reference cannot hold.
Value BindingBase::Source() const { return overrideSource.IsNone() ? ValueOf(source, sourceCache_) : overrideSource; }

bool BindingBase::AreEqual(const Value& a, const Value& b) {
    // None is handled apart from ==: two None values are equal, and None differs from anything
    // else.
    if (!a.IsNone()) return a == b;
    return b.IsNone();
}

void BindingBase::Update() {
    // The app is always running here, so both run-time modes refresh; only Manual waits for a request.
    if (Synchronizing()) Refresh();
}

void BindingBase::LogArgumentError(const std::exception& error) const {
    // No stack trace is kept for C++ exceptions: its place in the text stays empty.
    engine::Debug::LogError(TransformExtensions::GetFullPath(Owner()) + " had a problem with it's binding.\n" + TypeNameOf(error) + "\n" +
                                error.what() + "\n",
                            this);
}

// Only ArgumentError is logged and swallowed; other exceptions pass on to the caller. A
// synchronizing binding refreshes again in the next Update, so a lasting problem is logged again
// each time.
template <class F>
void BindingBase::Guarded(F&& body) {
    try {
        body();
    } catch (const engine::reflect::ArgumentError& error) {
        LogArgumentError(error);
    }
}

// ---- Binding

Value Binding::Target() const { return overrideTarget.IsNone() ? ValueOf(target, targetCache_) : overrideTarget; }

// The list is gathered at first use, in component order, and then returned as it stands. A
// converter that is switched off at that moment is left out, and switching it later does not
// change the list. The pointers are plain ones, so the converters have to live as long as the
// binding uses them.
const std::vector<IBindingConverter*>& Binding::Converters() {
    if (!convertersGathered_) {
        convertersGathered_ = true;
        for (engine::Component* c : Owner()->GetComponents<engine::Component>())
            if (auto* converter = dynamic_cast<IBindingConverter*>(c)) {
                const auto* behaviour = dynamic_cast<const engine::Behaviour*>(c);
                if (!behaviour || behaviour->Enabled()) converters_.push_back(converter);
            }
    }
    return converters_;
}

// Inline: every known copy runs it.
inline void Binding::Copy(DirectCopy& plan, const void* from, void* to) {
    // A usable plan has either a converter or a conversion function; PlanDirectCopy sets one of
    // them before it marks the plan as usable.
    if (plan.converter) plan.converter->ConvertFieldToTarget(from, plan.from.Field()->type, to);
    else plan.convert(to, from);
}

// Repeats the last direct copy without building values or asking the binders: TryDirectCopy left
// the ids and first addresses in the plan, and this checks that they still hold. False means
// nothing was copied and Refresh goes the full way. Two-way bindings must compare values first,
// logging needs values to print, and overrides are not covered by the id check, so all three are
// turned away.
bool Binding::TryKnownCopy() {
    if (direction == BindingDirection::Both || logConversions || logBindings) return false;
    if (!overrideSource.IsNone() || !overrideTarget.IsNone()) return false;
    const bool toTarget = direction == BindingDirection::SourceToTarget;
    // Slot 1 belongs to source to target and slot 0 to the way back, so changing the direction
    // does not mix up the two plans.
    DirectCopy& plan = directCopies_[toTarget ? 1 : 0];
    // The first address is filled by a successful direct copy, so null means there is nothing to
    // repeat yet.
    if (!plan.fromFirst) return false;
    // The same ids, still resolving: the same two objects.
    const engine::Ref<engine::Object>& from = toTarget ? source : target;
    const engine::Ref<engine::Object>& to = toTarget ? target : source;
    if (from.Id() != plan.fromId || to.Id() != plan.toId) return false;
    if (!engine::Object::Resolve(plan.fromId) || !engine::Object::Resolve(plan.toId)) return false;
    // An empty pointer on a path: the general refresh decides what that means.
    const void* fromField = plan.from.Last(plan.fromFirst);
    void* toField = plan.to.Last(plan.toFirst);
    if (!fromField || !toField) return false;
    Copy(plan, fromField, toField);
    // As the general refresh leaves a one-way binding.
    valueInit_ = true;
    if (valuesKept_) {
        sourceValue_ = {};
        targetValue_ = {};
        valuesKept_ = false;
    }
    if (onRefreshComplete.HasListeners()) EventExtensions::SafeInvoke(onRefreshComplete);
    return true;
}

void Binding::Refresh() {
    if (TryKnownCopy()) return;
    Value src = Source();
    // GetType is null exactly for None: one check of the handle in place of two.
    const engine::reflect::Type* srcType = src.GetType();
    // Without a source nothing is read or written, and onRefreshComplete is not raised.
    if (!srcType) return;
    Guarded([&] { RefreshUnguarded(src, srcType); });
}

void Binding::RefreshUnguarded(Value& src, const engine::reflect::Type* srcType) {
    // A binder belongs to a type, not to one object: it is made anew when the type changes, and
    // another source of the same type goes on using it.
    if (srcType != sourceBinder_.Type()) sourceBinder_ = Binder::FromBindingStatement(src, sourceMemberName, nullptr, this);
    Value tgt = Target();
    const engine::reflect::Type* tgtType = tgt.GetType();
    if (!tgtType) return;
    if (tgtType != targetBinder_.Type()) {
        const auto& converters = Converters();
        const engine::reflect::Type* hint = nullptr;
        // The hint is the type about to arrive at the target: what the last converter produces, or
        // the source member's type when there are no converters.
        if (!converters.empty()) hint = converters.back()->TargetHintType();
        else if (sourceBinder_.IsInitialized()) hint = sourceBinder_.TypeOfGetter({});
        targetBinder_ = Binder::FromBindingStatement(tgt, targetMemberName, hint, this);
    }
    // If either binder could not be initialized, the copy is skipped, but onRefreshComplete is
    // still raised below.
    if (sourceBinder_.IsInitialized() && targetBinder_.IsInitialized()) {
        switch (direction) {
        case BindingDirection::SourceToTarget: CopyValue(true, src, tgt); break;
        case BindingDirection::TargetToSource: CopyValue(false, src, tgt); break;
        case BindingDirection::Both:
            // The first refresh has no kept values to compare, so the source sets the start.
            // Later, with 1 kept for both sides: source 2 and target 3 writes 2 to the target,
            // source 1 and target 3 writes 3 to the source, and 1 on both sides returns without
            // raising the event.
            if (!valueInit_) {
                CopyValue(true, src, tgt);
            } else if (!AreEqual(sourceValue_, sourceBinder_.GetValue(src))) {
                CopyValue(true, src, tgt); // the source wins when both changed
            } else if (!AreEqual(targetValue_, targetBinder_.GetValue(tgt))) {
                CopyValue(false, src, tgt);
            } else {
                return;
            }
            break;
        }
        // Only the two-way check reads the kept values; the other directions save the two reads. A
        // binding switched to two-way later sees a changed source first, which copies as a first copy would.
        valueInit_ = true;
        valuesKept_ = direction == BindingDirection::Both;
        if (valuesKept_) {
            // Both sides are read back after the copy, since a converter or setter may have
            // altered the value. Keeping what was sent instead could look like a change at the
            // next refresh and start another copy.
            sourceValue_ = sourceBinder_.GetValue(src);
            targetValue_ = targetBinder_.GetValue(tgt);
        } else {
            sourceValue_ = {};
            targetValue_ = {};
        }
    }
    if (onRefreshComplete.HasListeners()) EventExtensions::SafeInvoke(onRefreshComplete);
}

// Moves one value in the given direction. The direct field copy is tried first; otherwise the
// value is read, passed through the converters, converted to the setter's type and written.
void Binding::CopyValue(bool toTarget, Value& sourceObject, Value& targetObject) {
    const Binder& from = toTarget ? sourceBinder_ : targetBinder_;
    const Binder& to = toTarget ? targetBinder_ : sourceBinder_;
    Value& fromObject = toTarget ? sourceObject : targetObject;
    Value& toObject = toTarget ? targetObject : sourceObject;

    // Logging needs the value in hand at each step, which a direct copy never builds.
    if (!logConversions && !logBindings && TryDirectCopy(toTarget, from, to, fromObject, toObject)) return;

    Value value = from.GetValue(fromObject);
    const engine::reflect::Type* type = from.TypeOfGetter(fromObject);
    std::string trail;
    if (logConversions) trail = "Value went from " + value.ToString();
    for (IBindingConverter* converter : Converters()) {
        value = toTarget ? converter->ConvertToTarget(value) : converter->ConvertToSource(value);
        // A converter may return another type than it was given, so the type is taken again from
        // the value; the final conversion starts from it.
        type = RuntimeTypeOf(value);
        if (logConversions) trail += " to " + value.ToString();
    }
    if (logConversions) engine::Debug::Log(trail, this);
    // A value already of the setter's type passes through Convert unchanged: skip the call.
    if (const engine::reflect::Type* setterType = to.TypeOfSetter(toObject))
        if (setterType != type || value.IsNone()) value = engine::reflect::Convert(value, type, setterType, this);
    to.SetValue(toObject, value);
    if (logBindings) engine::Debug::Log("Binding: " + value.ToString() + " -> " + toObject.ToString(), this);
}

// Finds out whether this getter and setter can be served by plain field addresses. An early return
// leaves plan.from empty, and TryDirectCopy remembers that as a refusal for the pair instead of
// planning again on each refresh.
void Binding::PlanDirectCopy(bool toTarget, DirectCopy& plan) {
    const FieldAddress from = FieldAddress::Of(plan.getter.get());
    const FieldAddress to = FieldAddress::Of(plan.setter.get());
    if (!from || !to) return;
    const engine::reflect::Type* a = from.Field()->type;
    const engine::reflect::Type* b = to.Field()->type;
    const auto& converters = Converters();
    if (converters.empty()) {
        plan.convert = engine::reflect::FindFieldConversion(a, b);
        if (!plan.convert) return;
    } else {
        // One converter with a typed form for exactly these types; converters copying back keep the Value form.
        if (!toTarget || converters.size() != 1 || converters[0]->FieldTargetType(a) != b) return;
        plan.converter = converters[0];
    }
    // Filled last, because a set plan.from is what marks the plan as usable.
    plan.from = from;
    plan.to = to;
}

// Copies straight from field to field when the plan allows it, and on success stores what
// TryKnownCopy needs to skip this work next time. False means nothing was written, so the caller
// can safely take the general path.
bool Binding::TryDirectCopy(bool toTarget, const Binder& from, const Binder& to, Value& fromObject, Value& toObject) {
    DirectCopy& plan = directCopies_[toTarget ? 1 : 0];
    if (plan.getter != from.Getter() || plan.setter != to.Setter()) {
        // The whole plan is dropped, not just its getter and setter: the old ids and addresses
        // belong to other members, and TryKnownCopy would still use them.
        plan = DirectCopy();
        plan.getter = from.Getter();
        plan.setter = to.Setter();
        PlanDirectCopy(toTarget, plan);
    }
    if (!plan.from) return false;
    // A wrong instance, or an empty pointer on a path, takes the general path, which reports it.
    void* fromFirst = plan.from.First(fromObject);
    if (!fromFirst) return false;
    void* toFirst = plan.to.MutableFirst(toObject);
    if (!toFirst) return false;
    // The first address is kept between refreshes, but the last one is worked out on each copy,
    // because a pointer along the path may have changed.
    const void* fromField = plan.from.Last(fromFirst);
    void* toField = plan.to.Last(toFirst);
    if (!fromField || !toField) return false;
    Copy(plan, fromField, toField);
    // An object's id lets TryKnownCopy check later that it is still the same live one. Other kinds
    // of value have none and get the default id.
    const auto objectId = [](const Value& v) {
        return v.Kind() == ValueKind::Object ? v.AsObject()->Id() : engine::ObjectId{};
    };
    plan.fromId = objectId(fromObject);
    plan.toId = objectId(toObject);
    plan.fromFirst = fromFirst;
    plan.toFirst = toFirst;
    return true;
}

void Binding::ReceiveTemplate(const Value& item, const Value& /*listSource*/) {
    // An item is taken only when the binding has neither a reference nor an override, so a source
    // set beforehand or an earlier item stays. Objects go into the reference, which notices when
    // they are destroyed; other values go into the override.
    if (!source && overrideSource.IsNone()) {
        if (item.Kind() == ValueKind::Object) source = item.AsObject();
        else overrideSource = item;
    }
    // A synchronizing binding is left to its Update, which spares a second refresh.
    if (!synchronize && refreshOnReceiveTemplate) Refresh();
}

void Binding::CopySourceFromOtherBinding(engine::SceneObject* other) {
    if (Binding* binding = other ? other->GetComponent<Binding>() : nullptr) CopySourceFromOtherBinding(binding);
}

void Binding::CopySourceFromOtherBinding(Binding* other) {
    if (!other) return;
    // Reference and override change together: Source prefers the override, so a leftover one would
    // hide the copied reference. If the other binding has neither, this one keeps its own source
    // and still refreshes.
    if (other->source) {
        source = other->source;
        overrideSource = {};
    } else if (!other->overrideSource.IsNone()) {
        overrideSource = other->overrideSource;
        source = nullptr;
    }
    Refresh();
}

// ---- Selector

bool Selector::SelectorEqual(const Value& a, const Value& b) {
    // Texts are compared without regard to case, so a source value "Home" selects a target whose
    // member reads "home".
    if (a.Kind() == ValueKind::String && b.Kind() == ValueKind::String)
        return Internal::CaseFold(a.AsString()) == Internal::CaseFold(b.AsString());
    return AreEqual(a, b);
}

void Selector::Refresh() {
    Guarded([this] { RefreshUnguarded(); });
}

void Selector::RefreshUnguarded() {
    // An empty list is filled once from the direct children, with at most one component per child:
    // the first whose simple type name matches. A child without a match adds nothing.
    if (targets.empty() && !targetsFilled_) {
        targetsFilled_ = true;
        for (const auto& child : Owner()->Children())
            for (engine::Component* c : child->GetComponents<engine::Component>()) {
                const engine::reflect::Type* t = Value::FromObject(c).GetType();
                if (t && t->SimpleName() == targetComponentType) {
                    targets.emplace_back(c);
                    break;
                }
            }
    }
    // Set also when the list was given from outside, so emptying it later does not start the
    // search through the children.
    targetsFilled_ = true;
    Value src = Source();
    if (src.IsNone()) return;
    if (src.GetType() != sourceBinder_.Type()) sourceBinder_ = Binder::FromBindingStatement(src, sourceMemberName, nullptr, this);
    if (targets.empty()) return;
    // A destroyed target is skipped, also when it was the first.
    engine::Component* first = nullptr;
    for (const auto& ref : targets)
        if ((first = ref.Get())) break;
    if (!first) return;
    Value firstValue = Value::FromObject(first);
    // One binder, made for the first live target, reads all of them, so the targets need to share
    // the type that it was made for.
    if (firstValue.GetType() != targetBinder_.Type())
        targetBinder_ = Binder::FromBindingStatement(firstValue, targetMemberName,
                                                     sourceBinder_.IsInitialized() ? sourceBinder_.TypeOfGetter({}) : nullptr, this);
    if (!sourceBinder_.IsInitialized() || !targetBinder_.IsInitialized()) return;
    Value value = sourceBinder_.GetValue(src);
    // An unchanged source value leaves the targets alone, so an object switched on or off
    // elsewhere keeps its state until the source changes.
    if (SelectorEqual(value, cachedSourceValue_)) return;
    currentSelection_.clear();
    for (const auto& ref : targets) {
        engine::Component* t = ref.Get();
        if (!t) continue; // destroyed since the list was filled
        const bool selected = SelectorEqual(targetBinder_.GetValue(Value::FromObject(t)), value);
        // The target's whole object is switched, not just the component. Several targets may
        // match, and then all of them are active and listed in the selection.
        t->Owner()->SetActive(selected);
        if (selected) currentSelection_.emplace_back(t);
    }
    // Stored after the loop: if reading a target throws, the old value stays and the next refresh
    // tries the selection again.
    cachedSourceValue_ = value;
}

// ---- RefreshBindingsInChildren

void RefreshBindingsInChildren::Refresh() {
    // Refresh itself does not ask whether a binding is synchronizing, so those that wait for a
    // request are refreshed too. Selectors are not of this type and are left out.
    for (Binding* binding : Owner()->GetComponentsInChildren<Binding>()) binding->Refresh();
}

// ---- MethodBinding

void MethodBinding::Invoke() {
    const engine::Object* current = target.Get();
    const engine::ObjectId currentId = current ? current->Id() : engine::ObjectId{};
    // The lookup by name is repeated only when the target or the name changes. The first call is
    // covered by looked_, as an empty target and name could equal the initial ones. A name that
    // was not found is remembered as null and not searched for again.
    if (!looked_ || currentId != oldTarget_ || targetMethodName != oldTargetMethodName_) {
        looked_ = true;
        oldTarget_ = currentId;
        oldTargetMethodName_ = targetMethodName;
        methodInfo_ = nullptr;
        if (current)
            if (const engine::reflect::Type* t = Value::FromObject(current).GetType()) methodInfo_ = t->FindMethodByName(targetMethodName);
    }
    // With no target or no method of that name the call does nothing and logs nothing. The method
    // is invoked without arguments, and errors from it are not caught here.
    if (methodInfo_ && current) {
        Value self = Value::FromObject(current);
        methodInfo_->Invoke(self, {});
    }
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::BindMode) {
    using M = ZestLib::BindMode;
    type.Enum("Manual", M::Manual).Enum("EditorAndRuntime", M::EditorAndRuntime).Enum("RuntimeOnly", M::RuntimeOnly);
}
ZS_REFLECT(ZestLib::BindingDirection) {
    using D = ZestLib::BindingDirection;
    type.Enum("SourceToTarget", D::SourceToTarget).Enum("TargetToSource", D::TargetToSource).Enum("Both", D::Both);
}
ZS_REFLECT(ZestLib::BindingBase) {
    using B = ZestLib::BindingBase;
    // The override has no entry here; it holds what code hands over at run time, as
    // ReceiveTemplate does.
    type.Base<engine::Behaviour>()
        .Field("source", &B::source)
        .Field("sourceMemberName", &B::sourceMemberName)
        .Field("mode", &B::mode)
        .Field("synchronize", &B::synchronize)
        .Property("Paused", &B::Paused, &B::SetPaused)
        .Method("SetSynchronize", &B::SetSynchronize)
        .Method("Refresh", &B::Refresh);
}
ZS_REFLECT(ZestLib::Binding) {
    using B = ZestLib::Binding;
    type.Base<ZestLib::BindingBase>()
        .Field("refreshOnReceiveTemplate", &B::refreshOnReceiveTemplate)
        .Field("target", &B::target)
        .Field("targetMemberName", &B::targetMemberName)
        .Field("direction", &B::direction)
        .Field("logConversions", &B::logConversions)
        .Field("logBindings", &B::logBindings)
        .Field("onRefreshComplete", &B::onRefreshComplete);
}
ZS_REFLECT(ZestLib::StatefulBinding) {
    using B = ZestLib::StatefulBinding;
    type.Base<ZestLib::Binding>().Method("DoEntered", &B::DoEntered).Method("DoExited", &B::DoExited);
}
ZS_REFLECT(ZestLib::Selector) {
    using S = ZestLib::Selector;
    type.Base<ZestLib::BindingBase>()
        .Field("targetMemberName", &S::targetMemberName)
        .Field("targetComponentType", &S::targetComponentType)
        .Field("targets", &S::targets);
}
ZS_REFLECT(ZestLib::RefreshBindingsInChildren) {
    type.Base<engine::Behaviour>().Method("Refresh", &ZestLib::RefreshBindingsInChildren::Refresh);
}
ZS_REFLECT(ZestLib::MethodBinding) {
    using M = ZestLib::MethodBinding;
    type.Base<engine::Behaviour>()
        .Field("target", &M::target)
        .Field("targetMethodName", &M::targetMethodName)
        .Field("mode", &M::mode)
        .Method("Invoke", &M::Invoke);
}
