// SimpleEvent: one scene event that other wiring triggers by name.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class SimpleEvent : public engine::Behaviour {
public:
    engine::SceneEvent<> onTriggered;
    void Trigger();
};
