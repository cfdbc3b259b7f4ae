// VolumeAndPan: its source pans with the object's x and fades out with its distance from the origin.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class VolumeAndPan : public engine::Behaviour {
public:
    /// Silence from this distance on; 0 or less gives silence anywhere but at the origin.
    float silenceDistance = 20;

    struct Mix {
        float pan, volume;
    };
    /// The pan and volume at a world position.
    static Mix At(engine::Vector3 position, float silenceDistance);

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::AudioSource> source_;
};
