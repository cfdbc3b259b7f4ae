/*
 * Decides whether a component may receive events; null counts as not listening.
 */
#include "engine/events/EventHandlers.h"

namespace engine::ExecuteEvents {

bool IsListening(const Component* c) {
    if (!c) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->IsActiveAndEnabled();
    return c->Owner()->ActiveInHierarchy();
}

} // namespace engine::ExecuteEvents
