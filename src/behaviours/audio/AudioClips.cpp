/*
 * Both ways of choosing a clip end in PlayOneShot, which makes sure there is a source, plays the
 * clip on it and then raises onPlayAudio. Only PlayNext moves the turn in index_, so random plays
 * leave it where it was. An empty list ends either call before anything is played or raised.
 */
#include "behaviours/audio/AudioClips.h"

#include "behaviours/audio/OwnAudioSource.h"

#include "foundation/extensions/ListExtensions.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"

void AudioClips::Start() { audio_.Reset(OwnAudioSource(*this)); }

void AudioClips::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    // Covers a call that comes before Start has set the source.
    if (!audio_) audio_.Reset(OwnAudioSource(*this));
    audio_->PlayOneShot(clip);
    ZestLib::EventExtensions::SafeInvoke(onPlayAudio);
}

void AudioClips::PlayRandom() {
    if (clips.empty()) return;
    PlayOneShot(ZestLib::ListExtensions::RandomElement(clips));
}

void AudioClips::PlayNext() {
    if (clips.empty()) return;
    if (index_ >= static_cast<int>(clips.size())) index_ = 0; // the list may have shrunk
    PlayOneShot(clips[static_cast<std::size_t>(index_)]);
    // With three clips, an index of 2 gives (2 + 1) % 3 = 0.
    index_ = (index_ + 1) % static_cast<int>(clips.size());
}

ZS_REFLECT(AudioClips) {
    type.Base<engine::Behaviour>()
        .Field("onPlayAudio", &AudioClips::onPlayAudio)
        .Field("clips", &AudioClips::clips)
        .Property("Index", &AudioClips::Index)
        .Method("PlayRandom", &AudioClips::PlayRandom)
        .Method("PlayNext", &AudioClips::PlayNext);
}
