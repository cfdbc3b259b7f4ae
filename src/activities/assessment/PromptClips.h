// PromptClips: the audio-sequence block's player: the prompt clips held under an object, one after another.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
} // namespace engine

/// Plays, through its source, the loaded clips of the active audio values on the direct children of
/// `clips`, in sibling order.
class PromptClips : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> clips;
    /// When not set, the source on this object.
    engine::Ref<engine::AudioSource> audioSource;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }

    /// The clips held there now, in order: items being destroyed, inactive ones and empty ones are passed over.
    static std::vector<std::shared_ptr<engine::AudioClip>> LoadedClips(const engine::SceneObject* holder);

    void Update() override;

private:
    engine::AudioSource* Source();
    void PlayCurrent();

    std::vector<std::shared_ptr<engine::AudioClip>> queue_;
    std::size_t next_ = 0;
    bool playing_ = false;
};
