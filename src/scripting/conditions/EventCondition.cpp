/*
 * Waits for an event that is named by a binding path on a target object. Attach resolves the path
 * through Binder, reads the event and subscribes a callback that sets reached_, which
 * InternalIsMet reports; Detach and OnDestroy end the subscription through Unsubscribe. At most
 * one of plainEvent_ and listener_ is set.
 */
#include "scripting/conditions/EventCondition.h"

#include "engine/core/Debug.h"
#include "engine/reflect/Errors.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"
#include "foundation/events/IEventListener.h"
#include "scripting/bindpath/Binder.h"
#include "scripting/statemachine/ComponentNames.h"

namespace ZestLib {

using engine::reflect::Value;

std::string EventCondition::GetName() const {
    return ComponentNames::NameOf(target.Get()) + "." + (eventName.empty() ? std::string("null") : eventName) + " (Event)";
}

void EventCondition::Unsubscribe() {
    // The event pointers are raw, so they may be used only while the event's holder exists. The
    // fields are cleared either way, which makes a repeated call harmless.
    if (connection_ && !eventValue_.IsDestroyed()) {
        if (plainEvent_) plainEvent_->RemoveListener(connection_);
        if (listener_) listener_->RemoveListenerWithoutArgument(connection_);
    }
    plainEvent_ = nullptr;
    listener_ = nullptr;
    eventValue_ = {};
    connection_ = {};
}

void EventCondition::Attach() {
    // Cleared ahead of every early exit, so an event seen in an earlier wait does not count for
    // this one.
    reached_ = false;
    Unsubscribe(); // a begin while waiting must not subscribe twice
    engine::Object* t = target.Get();
    if (!t) {
        engine::Debug::Log("WaitForEvent - No target specified.");
        return;
    }
    const Value self = Value::FromObject(t);
    const BindPtr bind = Binder::GetBind(self.GetType(), eventName, nullptr);
    // Both checks are needed: a path whose right part does not resolve still gives a bind, only an
    // uninitialised one. A bad name throws, while a missing target is just logged.
    if (!bind || !bind->IsInitialized()) {
        const auto* component = dynamic_cast<const engine::Component*>(t);
        throw engine::reflect::ArgumentError("EventCondition - Invalid event name given: '" + eventName + "' for target " +
                                             (component ? ComponentNames::DisplayText(component) : ComponentNames::NameOf(t)));
    }
    const Value member = bind->GetValue(self);
    // Used for the error texts and the check below; the declared type stands in when the member's
    // value has no type.
    const engine::reflect::Type* type = member.GetType() ? member.GetType() : bind->TypeOfGetter(self);
    if (member.Kind() == engine::reflect::ValueKind::Event) {
        engine::SceneEventBase* event = member.AsEvent();
        auto set = [this] { reached_ = true; };
        if (auto* plain = dynamic_cast<engine::SceneEvent<>*>(event)) {
            plainEvent_ = plain;
            // The callback captures this, hence the need to unsubscribe before the component goes
            // away.
            connection_ = plain->AddListener(this, set);
        } else if (auto* listener = dynamic_cast<IEventListener*>(event)) {
            listener_ = listener;
            connection_ = listener->AddListenerWithoutArgument(this, set);
        }
        // Without a connection nothing was subscribed, and control falls through to the errors
        // below.
        if (connection_) {
            eventValue_ = member;
            return;
        }
        if (type && type->Element())
            throw engine::reflect::NotImplementedError("EventCondition - the one-argument event " + type->FullName() +
                                                       " cannot be waited for unless it implements IEventListener");
    }
    engine::Debug::LogError("WaitForEvent - Unsupported event type: " + (type ? type->FullName() : std::string("null")));
}

} // namespace ZestLib

ZS_REFLECT(ZestLib::EventCondition) {
    using C = ZestLib::EventCondition;
    type.Base<ZestLib::ConditionBase>()
        .Field("target", &C::target)
        .Field("eventName", &C::eventName)
        .Property("TargetStateReached", &C::TargetStateReached);
}
