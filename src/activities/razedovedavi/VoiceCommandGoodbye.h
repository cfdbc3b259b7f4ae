// VoiceCommandGoodbye: a farewell word removes the sticker; the next command makes a new one.
#pragma once

#include "activities/razedovedavi/VoiceCommand.h"

class VoiceCommandGoodbye : public VoiceCommand {
public:
    bool Apply(engine::SceneObject* target, const SpeechContext* context) override;
};
