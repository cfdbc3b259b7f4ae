// SceneEventBase's persistent listeners: resolution by name through the registry, guarded calls.
#include "engine/scene/PersistentCall.h"

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Registry.h"

#include <array>

namespace engine {

// The stored listeners with the event type that boxes a dynamic argument. persistent_ is null
// while there are none.
struct SceneEventBase::Calls {
    std::vector<PersistentCall> calls;
    const reflect::Type* eventType = nullptr;
};

// Defaulted here, where Calls is a complete type, because destroying or moving the owning pointer
// needs its definition.
SceneEventBase::SceneEventBase() = default;
SceneEventBase::~SceneEventBase() = default;
SceneEventBase::SceneEventBase(SceneEventBase&&) noexcept = default;
SceneEventBase& SceneEventBase::operator=(SceneEventBase&&) noexcept = default;

const std::vector<PersistentCall>& SceneEventBase::PersistentCalls() const {
    // A shared empty list gives the returned reference something to bind to when the event has no
    // storage.
    static const std::vector<PersistentCall> none;
    return persistent_ ? persistent_->calls : none;
}

void SceneEventBase::SetPersistentCalls(std::vector<PersistentCall> calls, const reflect::Type* eventType) {
    // An empty list drops the storage, so a null persistent_ and a count of 0 mean the same.
    if (calls.empty()) {
        persistent_.reset();
        return;
    }
    persistent_ = std::make_unique<Calls>();
    persistent_->calls = std::move(calls);
    persistent_->eventType = eventType;
}

std::size_t SceneEventBase::PersistentCallCount() const { return persistent_ ? persistent_->calls.size() : 0; }

namespace {

// The target may be a scene object or one of its components; either way the search covers the
// owner's components in order and takes the first match. A base type's name also matches a
// component of a derived type. The name comparison still works when the registry does not find the
// name.
Object* FindReceiver(Object* target, const std::string& componentType) {
    if (componentType.empty()) return target;
    SceneObject* owner = dynamic_cast<SceneObject*>(target);
    if (!owner)
        if (auto* c = dynamic_cast<Component*>(target)) owner = c->Owner();
    if (!owner) return nullptr;
    const reflect::Type* wanted = reflect::Registry::Find(componentType);
    for (auto& c : owner->Components()) {
        const reflect::Type* t = reflect::Registry::RuntimeType(c.get());
        if (t && (t == wanted || t->FullName() == componentType || (wanted && wanted->IsAssignableFrom(t)))) return c.get();
    }
    return nullptr;
}

// Fills in resolved and receiver for InvokePersistent to keep. A missing target returns false
// without a message; the other failures are logged.
bool Resolve(PersistentCall& call, const reflect::Value& dynamicArgument) {
    Object* target = call.target.Get();
    if (!target) return false;
    Object* receiver = FindReceiver(target, call.componentType);
    if (!receiver) {
        Debug::LogError("Persistent listener: no " + call.componentType + " on the target for " + call.method, target);
        return false;
    }
    const reflect::Type* type = reflect::Registry::RuntimeType(receiver);
    if (!type) {
        Debug::LogError("Persistent listener: the target's class is not registered (" + call.method + ")", receiver);
        return false;
    }
    // The argument's type takes part in the lookup, so methods of the same name can be told apart
    // by parameter. The search starts at the receiver's runtime type, not at the type the listener
    // names.
    switch (call.mode) {
    case PersistentArgument::None: call.resolved = type->FindMethodWithoutParameters(call.method); break;
    case PersistentArgument::Static: call.resolved = type->FindMethodWithParameter(call.method, call.argument.GetType()); break;
    case PersistentArgument::Dynamic: call.resolved = type->FindMethodWithParameter(call.method, dynamicArgument.GetType()); break;
    }
    if (!call.resolved) {
        Debug::LogError("Persistent listener: " + type->FullName() + " has no method " + call.method + " for its argument", receiver);
        return false;
    }
    call.receiver = Ref<Object>(receiver);
    return true;
}

} // namespace

// Calls the listeners in list order, resolving each on its first use. It reads the list at once,
// so call it only while PersistentCallCount() is above 0.
void SceneEventBase::InvokePersistent(const void* argument) {
    // The list may be replaced by a listener; walk a count taken up front and stop if it changes.
    Calls* calls = persistent_.get();
    const std::size_t n = calls->calls.size();
    for (std::size_t i = 0; i < n && persistent_.get() == calls; ++i) {
        PersistentCall& call = calls->calls[i];
        // A failed lookup is remembered, so its error is logged once and not on each raise.
        if (call.failed || !call.target) continue;
        reflect::Value dynamicArgument;
        if (call.mode == PersistentArgument::Dynamic && calls->eventType)
            dynamicArgument = calls->eventType->BoxEventArgument(argument);
        if (!call.resolved) {
            // Starts false, so a lookup that does not run to its end counts as failed.
            bool ok = false;
            Guarded(call.target.Get(), [&] { ok = Resolve(call, dynamicArgument); });
            if (!ok) {
                call.failed = true;
                continue;
            }
        }
        Object* receiver = call.receiver.Get();
        if (!receiver) continue; // destroyed since: skipped, never called
        const reflect::Method* method = call.resolved;
        Guarded(receiver, [&] {
            reflect::Value self = reflect::Value::FromObject(receiver);
            if (call.mode == PersistentArgument::None) {
                method->Invoke(self, {});
            } else {
                // The argument is copied before the call, so a listener that replaces the list
                // does not take away the value in use.
                const std::array<reflect::Value, 1> args{call.mode == PersistentArgument::Static ? call.argument : dynamicArgument};
                method->Invoke(self, args);
            }
        });
    }
}

} // namespace engine
