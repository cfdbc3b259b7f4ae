// BeehiveConfigurator: the beehive's first-visit and later-visit events, for the scene to wire.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class BeehiveConfigurator : public engine::Behaviour {
public:
    engine::SceneEvent<> onFirstTime;
    engine::SceneEvent<> onOtherTimes;

    /// Raises neither event: which visit it is stays with the scene's own wiring.
    void Run() {}
};
