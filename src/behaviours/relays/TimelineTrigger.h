// TimelineTrigger: plays the timeline player on this object from scene wiring.
#pragma once

#include "engine/animation/PlayableDirector.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class TimelineTrigger : public engine::Behaviour {
public:
    void Trigger();

private:
    engine::Ref<engine::PlayableDirector> playable_;
};
