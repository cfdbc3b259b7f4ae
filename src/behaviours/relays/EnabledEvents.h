// EnabledEvents: tells the scene when this component is switched on or off.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class EnabledEvents : public engine::Behaviour {
public:
    engine::SceneEvent<> onEnable;
    engine::SceneEvent<> onDisable;

    void OnEnable() override;
    void OnDisable() override;
};
