// VoiceCommandNoun: a noun gives the sticker its picture and its word's sound.
#pragma once

#include "activities/razedovedavi/VoiceCommand.h"

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Sprite;
} // namespace engine

class VoiceCommandNoun : public VoiceCommand {
public:
    std::shared_ptr<engine::Sprite> background;
    /// For the sticker's child "Foreground", when it has one.
    std::shared_ptr<engine::Sprite> foreground;
    /// The audio resource the sticker's first audio source takes; none when there is no such clip.
    std::string soundResource;
    /// Played on the sticker's child "Sfx".
    std::shared_ptr<engine::AudioClip> soundEffect;

    /// Picture (with a collider shaped to it), foreground, highlight drawn again, sound, effect; then the
    /// sticker is shown, brought to the front and its NounFlag set.
    bool Apply(engine::SceneObject* target, const SpeechContext* context) override;
};
