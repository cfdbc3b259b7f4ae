// EventSwitch: two scene events and a selection between them; Fire raises the selected one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Tessel::Tidbits {

enum class EventSelection { A = 0, B = 1 };

class EventSwitch : public engine::Behaviour {
public:
    engine::SceneEvent<> eventA;
    engine::SceneEvent<> eventB;
    EventSelection selection = EventSelection::A;

    void SetToEventA() { selection = EventSelection::A; }
    void SetToEventB() { selection = EventSelection::B; }
    void Toggle() { selection = selection == EventSelection::A ? EventSelection::B : EventSelection::A; }
    /// Raised directly: a listener's exception reaches the caller. A selection other than A or B raises nothing.
    void Fire();
};

} // namespace Tessel::Tidbits
