/*
 * Refreshes bindings on request, either a whole list in order or the one binding that sits beside
 * an event listener. The listener finds its event once on waking, through a member path on the
 * target, and every later firing runs the same callback that refreshes the binding. It keeps the
 * event value, the connection and the way it attached together, because detaching on destruction
 * needs all three.
 */
#include "scripting/bindings/BindingGroup.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"
#include "foundation/events/IEventListener.h"
#include "foundation/extensions/TransformExtensions.h"

namespace ZestLib {

using engine::reflect::Value;
using engine::reflect::ValueKind;

void BindingGroup::Refresh() {
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        BindingBase* binding = bindings[i].Get();
        // A reference can still resolve while its binding is being torn down, so that case is
        // tested as well and warned about like an empty slot.
        if (binding && !binding->IsDestroying()) {
            binding->Refresh();
            continue;
        }
        engine::Debug::LogWarning("The binding group on " + TransformExtensions::GetFullPath(Owner()) + " has an empty reference at index " +
                                      std::to_string(i) + ".",
                                  Owner());
    }
}

void EventRefresh::Awake() {
    engine::Object* targetObject = target.Get();
    if (!targetObject) {
        engine::Debug::Log("WaitForEvent - No target specified.", this);
        // With no target there is nothing to listen to, but the binding still gets its one
        // refresh.
        Callback();
        return;
    }
    const Value targetValue = Value::FromObject(targetObject);
    const BindPtr bind = Binder::GetBind(targetValue.GetType(), eventName, nullptr);
    if (!bind)
        throw engine::reflect::ArgumentError("EventCondition - Invalid event name given: '" + eventName + "' for target " +
                                             targetValue.ToString());
    event_ = bind->GetValue(targetValue);
    engine::SceneEventBase* event = event_.Kind() == ValueKind::Event ? event_.AsEvent() : nullptr;
    // For a value that is not an event the pointer is null, so both casts give null and control
    // reaches the unsupported branch.
    if (auto* plain = dynamic_cast<engine::SceneEvent<>*>(event)) {
        connection_ = plain->AddListener(this, [this] { Callback(); });
        Callback();
        return;
    }
    if (auto* listener = dynamic_cast<IEventListener*>(event)) {
        connection_ = listener->AddListenerWithoutArgument(this, [this] { Callback(); });
        // Remembers which interface made the connection, since OnDestroy must remove it through
        // the same one.
        viaListener_ = true;
    } else {
        const engine::reflect::Type* type = bind->TypeOfGetter(targetValue);
        const std::string typeName = type ? type->FullName() : std::string("None");
        // An argument event throws before the final Callback, so no refresh happens; another
        // unsupported type is only logged and the refresh still runs.
        if (type && type->GetKind() == engine::reflect::Kind::Event && type->Element())
            throw engine::reflect::NotImplementedError("An event of type " + typeName +
                                                       " takes an argument and cannot be waited for unless it implements IEventListener.");
        engine::Debug::LogError("WaitForEvent - Unsupported event type: " + typeName, this);
    }
    Callback();
}

void EventRefresh::OnDestroy() {
    // A kept event whose owner is gone reads as none: its listeners went with it.
    if (event_.Kind() == ValueKind::Event && connection_) {
        engine::SceneEventBase* event = event_.AsEvent();
        if (viaListener_) {
            if (auto* listener = dynamic_cast<IEventListener*>(event)) listener->RemoveListenerWithoutArgument(connection_);
        } else if (auto* plain = dynamic_cast<engine::SceneEvent<>*>(event)) {
            plain->RemoveListener(connection_);
        }
    }
    connection_ = {};
    event_ = {};
}

void EventRefresh::Callback() {
    // The binding is looked up at each call, so one added after waking is found, and having none
    // does nothing.
    if (BindingBase* binding = Owner()->GetComponent<BindingBase>()) binding->Refresh();
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::BindingGroup) {
    type.Base<engine::Behaviour>().Field("bindings", &ZestLib::BindingGroup::bindings).Method("Refresh", &ZestLib::BindingGroup::Refresh);
}
ZS_REFLECT(ZestLib::EventRefresh) {
    using E = ZestLib::EventRefresh;
    type.Base<engine::Behaviour>().Field("target", &E::target).Field("eventName", &E::eventName).Method("Callback", &E::Callback);
}
