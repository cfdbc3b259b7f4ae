// AudioClips: plays one of its clips, at random or in turn, over whatever already plays.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>
#include <vector>

class AudioClips : public engine::Behaviour {
public:
    /// Raised when a clip is played, not for an empty entry.
    engine::SceneEvent<> onPlayAudio;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;

    void PlayRandom();
    /// The entry at the turn, then the turn moves on (also past an empty entry), back to the first after the last.
    void PlayNext();
    int Index() const { return index_; }

    void Start() override;

private:
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);

    engine::Ref<engine::AudioSource> audio_;
    int index_ = 0;
};
