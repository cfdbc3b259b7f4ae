// PersistentAudioSource: plays on one source per channel that every component of that channel shares.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <memory>

class PersistentAudioSource : public engine::Behaviour {
public:
    enum class Channel { UI = 0, SFX = 1 };

    std::shared_ptr<engine::AudioClip> clip;
    Channel channel = Channel::UI;

    /// The channel's source, on an object named after the channel with "AudioSource" appended; none
    /// before a component of the channel starts, or once the scene that held it is gone.
    static engine::AudioSource* SourceOf(Channel channel);

    /// The own clip from its start on the channel's source; what played there stops.
    void Play();
    /// Over whatever plays on the channel.
    void PlayOneShot(std::shared_ptr<engine::AudioClip> oneClip);

    void Start() override;

private:
    engine::Ref<engine::AudioSource> source_;
};
