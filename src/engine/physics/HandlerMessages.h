// Sends a contact message to every behaviour of an object that implements handler H: active and enabled
// ones, and disabled ones on an active object when the handler asks for contacts while disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace engine {

/// Each call runs in the guard; a handler destroyed by an earlier one is skipped.
template <class H, class F>
void SendToHandlers(SceneObject* o, F&& f) {
    if (!o) return;
    std::vector<H*> handlers;
    o->GetComponents(handlers);
    std::vector<Ref<Behaviour>> alive;
    alive.reserve(handlers.size());
    for (auto* h : handlers) alive.emplace_back(dynamic_cast<Behaviour*>(h));
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        Behaviour* b = alive[i].Get();
        if (!b || !(b->IsActiveAndEnabled() || (b->Owner()->ActiveInHierarchy() && handlers[i]->TakesContactsWhileDisabled()))) continue;
        Guarded(b, [&] { f(handlers[i]); });
    }
}

} // namespace engine
