/*
 * Awake takes the object's source or adds one, and PlayRandom plays a drawn entry on it, doing
 * nothing for an empty list or without a source.
 */
#include "behaviours/audio/RandomAudioClip.h"

#include "behaviours/audio/OwnAudioSource.h"

#include "foundation/extensions/ListExtensions.h"
#include "engine/reflect/Reflect.h"

void RandomAudioClip::Awake() { source_.Reset(OwnAudioSource(*this)); }

void RandomAudioClip::PlayRandom() {
    if (clips.empty() || !source_) return;
    const auto clip = ZestLib::ListExtensions::RandomElement(clips);
    // An empty entry can be drawn; that call then stays silent.
    if (clip) source_->PlayOneShot(clip);
}

ZS_REFLECT(RandomAudioClip) {
    type.Base<engine::Behaviour>()
        .Field("clips", &RandomAudioClip::clips)
        .Method("PlayRandom", &RandomAudioClip::PlayRandom);
}
