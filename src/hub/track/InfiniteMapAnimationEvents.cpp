/*
 * Finds the animator and audio source on its own object at start, loads one clip from the given
 * path, and plays that clip on request.
 */
#include "hub/track/InfiniteMapAnimationEvents.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

void InfiniteMapAnimationEvents::Start() {
    animator.Reset(GetComponent<engine::Animator>());
    source.Reset(GetComponent<engine::AudioSource>());
    idleClip = engine::Resources::Load<engine::AudioClip>(path);
}

void InfiniteMapAnimationEvents::SetAudioClip() {
    engine::Debug::Log("Idle OneShot Called");
    // Without a source or a loaded clip the call plays nothing and leaves just the log line.
    if (engine::AudioSource* s = source.Get(); s && idleClip) s->PlayOneShot(idleClip);
}

ZS_REFLECT(InfiniteMapAnimationEvents) {
    using T = InfiniteMapAnimationEvents;
    type.Base<engine::Behaviour>()
        .Field("animator", &T::animator)
        .Field("source", &T::source)
        .Field("path", &T::path)
        .Method("SetAudioClip", &T::SetAudioClip)
        .Method("WaterLoop", &T::WaterLoop);
}
