// Components that refresh bindings on request: a listed group, and the binding beside an event's listener.
#pragma once

#include "scripting/bindings/Binding.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/reflect/Value.h"

#include <string>
#include <vector>

namespace ZestLib {

class IEventListener;

class BindingGroup : public engine::Behaviour {
public:
    std::vector<engine::Ref<BindingBase>> bindings;

    /// Each slot in order; an empty or destroyed slot is a warning with its index and the others go on.
    void Refresh();
};

/// Refreshes the first binding on its object once when it wakes and at every firing of an event of
/// another object (a member path on `target`).
class EventRefresh : public engine::Behaviour {
public:
    engine::Ref<engine::Object> target;
    std::string eventName;

    /// Resolves the event once and listens to it. A path that does not resolve and an argument event that
    /// cannot take a listener without argument fail here (the error reaches the caller).
    void Awake() override;
    void OnDestroy() override;
    void Callback();

private:
    engine::reflect::Value event_;
    engine::Connection connection_;
    bool viaListener_ = false;
};

} // namespace ZestLib
