// AudioEvents: tells the scene when the audio on this object starts and stops, seen once per frame.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Tessel::Tidbits {

/// Watches the audio source on this object (added when missing); a paused source counts as stopped.
class AudioEvents : public engine::Behaviour {
public:
    engine::SceneEvent<> onAudioStarted;
    engine::SceneEvent<> onAudioEnded;

    void Update() override;

private:
    engine::Ref<engine::AudioSource> source_;
    bool wasPlaying_ = false;
};

} // namespace Tessel::Tidbits
