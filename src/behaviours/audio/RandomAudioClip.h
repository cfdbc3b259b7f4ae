// RandomAudioClip: plays a clip drawn from its list over whatever already plays.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

class RandomAudioClip : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> clips;

    void PlayRandom();

    void Awake() override;

private:
    engine::Ref<engine::AudioSource> source_;
};
