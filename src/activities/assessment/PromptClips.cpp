/*
 * Plays the audio clips found under one object, one after another. Play gathers them into queue_
 * and starts the first; Update then starts the next whenever the source has fallen silent, until
 * the queue runs out or Stop empties it.
 */
#include "activities/assessment/PromptClips.h"

#include "foundation/values/ResourceValue.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

std::vector<std::shared_ptr<engine::AudioClip>> PromptClips::LoadedClips(const engine::SceneObject* holder) {
    std::vector<std::shared_ptr<engine::AudioClip>> out;
    if (!holder) return out;
    // Clips come out in child order, so the order of the children sets the order of playing.
    for (const auto& child : holder->Children()) {
        if (child->IsDestroying() || !child->ActiveInHierarchy()) continue;
        for (auto* value : child->GetComponents<ZestLib::AudioValue>())
            if (!value->IsDestroying() && value->clip()) out.push_back(value->clip());
    }
    return out;
}

engine::AudioSource* PromptClips::Source() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    return audioSource.Get();
}

void PromptClips::Play() {
    Stop();
    queue_ = LoadedClips(clips.Get());
    next_ = 0;
    playing_ = true;
    PlayCurrent();
}

void PromptClips::Stop() {
    // The source is stopped only while a queue is playing, so calling Stop when idle leaves other
    // sound on it alone.
    if (playing_)
        if (auto* source = Source()) source->Stop();
    playing_ = false;
    queue_.clear();
}

void PromptClips::PlayCurrent() {
    engine::AudioSource* source = Source();
    // With two clips next_ goes 0, 1, 2, and the call at 2 ends the run; an empty queue ends it at
    // once.
    if (!source || next_ >= queue_.size()) {
        playing_ = false;
        queue_.clear();
        return;
    }
    source->SetClip(queue_[next_++]);
    source->Play();
}

void PromptClips::Update() {
    if (!playing_) return;
    auto* source = Source();
    if (!source || !source->IsPlaying()) PlayCurrent();
}

ZS_REFLECT(PromptClips) {
    using T = PromptClips;
    type.Base<engine::Behaviour>()
        .Field("clips", &T::clips)
        .Field("audioSource", &T::audioSource)
        .Property("IsPlaying", &T::IsPlaying)
        .Method("Play", &T::Play)
        .Method("Stop", &T::Stop);
}
