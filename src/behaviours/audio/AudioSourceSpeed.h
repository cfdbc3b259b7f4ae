// AudioSourceSpeed: plays its source faster or slower at the voice's own pitch.
#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <memory>

/// Routes its source into the shared "AudioSpeedMixer", whose pitch shifter undoes the change of pitch.
class AudioSourceSpeed : public engine::Behaviour {
public:
    static constexpr const char* kMixer = "AudioSpeedMixer";
    static constexpr const char* kPitchBend = "pitchBend";

    /// 0 or less holds the source (a logged warning) and leaves the mixer's bend at 1.
    float speed = 1;

    const std::shared_ptr<engine::AudioMixerGroup>& Group() const { return mixer_; }

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::AudioSource> source_;
    std::shared_ptr<engine::AudioMixerGroup> mixer_;
    std::shared_ptr<engine::AudioMixer> owner_;
    bool warned_ = false;
};
