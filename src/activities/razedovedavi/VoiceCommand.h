// VoiceCommand: one spoken command that changes the current sticker; the manager applies it when one of
// its words was heard.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

class VoiceCommand;

/// What a command may know of the utterance. The manager passes none and no command reads it.
struct SpeechContext {
    std::vector<std::string> wordset;
    std::map<std::string, engine::Ref<VoiceCommand>> sizesByWord;
    std::map<std::string, engine::Ref<VoiceCommand>> colorsByWord;
    std::map<std::string, engine::Ref<VoiceCommand>> objectsByWord;
    engine::Ref<engine::Transform> spawnContainer;
};

class VoiceCommand : public engine::Behaviour {
public:
    /// The words that trigger the command, compared exactly (case included).
    std::vector<std::string> words;

    virtual const std::vector<std::string>& GetWords() const { return words; }
    /// Changes the sticker; true when done.
    virtual bool Apply(engine::SceneObject* target, const SpeechContext* context) = 0;
};
