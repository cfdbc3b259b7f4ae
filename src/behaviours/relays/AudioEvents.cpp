/*
 * Polls the audio source each frame and hands the old and new playing state to RaiseOnChange,
 * which raises at most one event.
 */
#include "behaviours/relays/AudioEvents.h"

#include "behaviours/relays/EdgeEvents.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/SceneObjectExtensions.h"

namespace Tessel::Tidbits {

void AudioEvents::Update() {
    // Runs again whenever the reference is empty, so a lost source is found or added anew.
    if (!source_) source_ = ZestLib::SceneObjectExtensions::GetOrAddComponent<engine::AudioSource>(Owner());
    const bool playing = source_ && source_->IsPlaying();
    wasPlaying_ = RaiseOnChange(wasPlaying_, playing, onAudioStarted, onAudioEnded);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::AudioEvents) {
    using A = Tessel::Tidbits::AudioEvents;
    type.Base<engine::Behaviour>().Field("onAudioStarted", &A::onAudioStarted).Field("onAudioEnded", &A::onAudioEnded);
}
