#include "behaviours/relays/AudioEvents.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "foundation/extensions/EventExtensions.h"
#include "foundation/extensions/SceneObjectExtensions.h"

namespace Tessel::Tidbits {

using ZestLib::EventExtensions;

void AudioEvents::Update() {
    if (!source_) source_ = ZestLib::SceneObjectExtensions::GetOrAddComponent<engine::AudioSource>(Owner());
    const bool playing = source_ && source_->IsPlaying();
    if (playing && !wasPlaying_) EventExtensions::SafeInvoke(onAudioStarted);
    else if (!playing && wasPlaying_) EventExtensions::SafeInvoke(onAudioEnded);
    wasPlaying_ = playing;
}

} // namespace Tessel::Tidbits

ZS_REFLECT(Tessel::Tidbits::AudioEvents) {
    using A = Tessel::Tidbits::AudioEvents;
    type.Base<engine::Behaviour>().Field("onAudioStarted", &A::onAudioStarted).Field("onAudioEnded", &A::onAudioEnded);
}
