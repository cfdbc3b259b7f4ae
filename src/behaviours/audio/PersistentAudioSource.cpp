/*
 * Sources holds one reference per channel for the whole program, and Slot turns a channel into its
 * index. The first component of a channel to start creates an object with a source on it; later
 * ones find that source and copy the reference into source_. Play and PlayOneShot work through the
 * copy, so they do nothing before Start.
 */
#include "behaviours/audio/PersistentAudioSource.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

#include <array>
#include <string>

namespace {
constexpr std::array<const char*, 2> kChannelNames{"UI", "SFX"};

std::array<engine::Ref<engine::AudioSource>, 2>& Sources() {
    static std::array<engine::Ref<engine::AudioSource>, 2> sources;
    return sources;
}

std::size_t Slot(PersistentAudioSource::Channel channel) {
    const auto i = static_cast<std::size_t>(channel);
    // A value outside the enum, say 5, falls back to slot 0, which keeps the array lookups in
    // range.
    return i < kChannelNames.size() ? i : 0;
}
} // namespace

engine::AudioSource* PersistentAudioSource::SourceOf(Channel channel) { return Sources()[Slot(channel)].Get(); }

void PersistentAudioSource::Start() {
    auto& shared = Sources()[Slot(channel)];
    // Also true once the earlier source has gone with its scene, so the next component to start
    // makes a new one.
    if (!shared) {
        engine::SceneObject* holder = GetWorld()->CreateObject(std::string(kChannelNames[Slot(channel)]) + "AudioSource");
        auto* source = holder->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        shared.Reset(source);
    }
    // Taken once, so changing the channel field afterwards does not move this component to another
    // source.
    source_ = shared;
}

void PersistentAudioSource::Play() {
    if (!source_) return;
    // The source is shared and may hold another component's clip, so the own clip is set before
    // each play.
    source_->SetClip(clip);
    source_->Play();
}

void PersistentAudioSource::PlayOneShot(std::shared_ptr<engine::AudioClip> oneClip) {
    if (source_ && oneClip) source_->PlayOneShot(std::move(oneClip));
}

ZS_REFLECT(PersistentAudioSource::Channel) {
    using C = PersistentAudioSource::Channel;
    type.Enum("UI", C::UI).Enum("SFX", C::SFX);
}

ZS_REFLECT(PersistentAudioSource) {
    using T = PersistentAudioSource;
    type.Base<engine::Behaviour>()
        .Field("clip", &T::clip)
        .Field("channel", &T::channel)
        .Method("Play", &T::Play)
        .Method("PlayOneShot", &T::PlayOneShot);
}
