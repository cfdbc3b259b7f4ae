// AudioValueEvents: tells the scene when a source starts and stops playing an AudioValue's clip.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace ZestLib {
class AudioValue;
}

namespace Tessel::Tidbits {

/// Watches whether a source plays the clip of the AudioValue on this object. Frames without both are
/// skipped and remember nothing.
class AudioValueEvents : public engine::Behaviour {
public:
    engine::SceneEvent<> onClipStartedPlaying;
    engine::SceneEvent<> onClipStoppedPlaying;
    engine::Ref<engine::AudioSource> audioSource;

    void Update() override;

private:
    engine::Ref<ZestLib::AudioValue> value_;
    bool wasPlaying_ = false;
};

} // namespace Tessel::Tidbits
