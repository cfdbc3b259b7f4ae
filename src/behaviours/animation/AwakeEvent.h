// AwakeEvent: raises a scene event when the component wakes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Tessel::Tidbits {

class AwakeEvent : public engine::Behaviour {
public:
    engine::SceneEvent<> onAwake;

    void Awake() override;
};

} // namespace Tessel::Tidbits
