// NamedEvents: scene events looked up by name; the name is passed to the listeners.
#pragma once

#include "engine/core/Component.h"
#include "foundation/events/EventKinds.h"

#include <memory>
#include <string>
#include <vector>

namespace Tessel::Tidbits {

class NamedEvents : public engine::Behaviour {
public:
    /// One key per event, at the same position.
    std::vector<std::string> _eventKeys;
    std::vector<std::unique_ptr<ZestLib::SingleStringEvent>> _eventValues;

    /// The first event whose key equals the name exactly; an unknown name logs the known ones.
    void FireEvent(std::string eventName);
    void AddEvent(std::string newEventName);
    /// Keys ascending, each event moving with its key (a repeated key keeps both events, in order).
    void Sort();
};

} // namespace Tessel::Tidbits
