/*
 * Polls a source each frame and raises an event when it begins or ceases to play the clip held by
 * the AudioValue beside this component.
 */
#include "behaviours/relays/AudioValueEvents.h"

#include "behaviours/relays/EdgeEvents.h"
#include "engine/reflect/Reflect.h"
#include "foundation/values/ResourceValue.h"

namespace Tessel::Tidbits {

void AudioValueEvents::Update() {
    if (!value_) value_ = GetComponent<ZestLib::AudioValue>();
    engine::AudioSource* source = audioSource.Get();
    ZestLib::AudioValue* value = value_.Get();
    // wasPlaying_ stays as it was, so a stop during skipped frames is raised once both are back.
    if (!source || !value) return;
    // An empty value counts as not playing, and swapping the clip in the value during play counts
    // as a stop.
    const bool playing = source->IsPlaying() && value->value && source->Clip() == value->value;
    wasPlaying_ = RaiseOnChange(wasPlaying_, playing, onClipStartedPlaying, onClipStoppedPlaying);
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::AudioValueEvents) {
    using A = Tessel::Tidbits::AudioValueEvents;
    type.Base<engine::Behaviour>()
        .Field("onClipStartedPlaying", &A::onClipStartedPlaying)
        .Field("onClipStoppedPlaying", &A::onClipStoppedPlaying)
        .Field("audioSource", &A::audioSource);
}
