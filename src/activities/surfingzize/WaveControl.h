// WaveControl: the child's hold on the screen raises the water at the wave source; letting go calms it.
#pragma once

#include "activities/surfingzize/Waves.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

/// While the pointer is held, the wave level follows its height on the screen: `maxLevel` at the top
/// edge, 0 at the bottom; 0 when released.
class WaveControl : public engine::Behaviour {
public:
    engine::Ref<Waves> waves;
    float maxLevel = 0.3f;

    void Update() override;
};
