#include "behaviours/relays/AudioValueEvents.h"

#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/values/ResourceValue.h"

namespace Tessel::Tidbits {

using ZestLib::EventExtensions;

void AudioValueEvents::Update() {
    if (!value_) value_ = GetComponent<ZestLib::AudioValue>();
    engine::AudioSource* source = audioSource.Get();
    ZestLib::AudioValue* value = value_.Get();
    if (!source || !value) return;
    const bool playing = source->IsPlaying() && value->value && source->Clip() == value->value;
    if (playing && !wasPlaying_) EventExtensions::SafeInvoke(onClipStartedPlaying);
    else if (!playing && wasPlaying_) EventExtensions::SafeInvoke(onClipStoppedPlaying);
    wasPlaying_ = playing;
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::AudioValueEvents) {
    using A = Tessel::Tidbits::AudioValueEvents;
    type.Base<engine::Behaviour>()
        .Field("onClipStartedPlaying", &A::onClipStartedPlaying)
        .Field("onClipStoppedPlaying", &A::onClipStoppedPlaying)
        .Field("audioSource", &A::audioSource);
}
