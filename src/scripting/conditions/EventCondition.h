// EventCondition: met once an event member of its target fired since the wait began.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/reflect/Value.h"
#include "scripting/statemachine/ConditionBase.h"

#include <string>

namespace ZestLib {

class IEventListener;

/// The subscription lives from begin to end and never outlives the component: a new begin ends the old
/// one first, and destroying the component ends it.
class EventCondition : public ConditionBase {
public:
    engine::Ref<engine::Object> target;
    /// A binding path to a scene event without argument, or to a one-argument event.
    std::string eventName;

    bool TargetStateReached() const { return reached_; }
    std::string GetName() const override;
    void OnDestroy() override { Unsubscribe(); }

protected:
    void Attach() override;
    void Detach() override { Unsubscribe(); }
    bool InternalIsMet() override { return reached_; }

private:
    void Unsubscribe();

    engine::SceneEvent<>* plainEvent_ = nullptr;
    IEventListener* listener_ = nullptr;
    engine::reflect::Value eventValue_; // tells whether the object holding the event still exists
    engine::Connection connection_;
    bool reached_ = false;
};

} // namespace ZestLib
